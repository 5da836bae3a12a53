#include "core/ServerListFile.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "core/Address.h"
#include "core/ServerTable.h"

namespace ServerListFile {
namespace {

// Flag bits that describe the current run only.
constexpr uint32_t kTransientFlags = ServerFlag::kBuddyOnServer | ServerFlag::kFull | ServerFlag::kTracker;

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutString(std::string& out, const std::string& s) {
  const size_t n = s.size() < kMaxString ? s.size() : kMaxString;
  out.push_back(static_cast<char>(n));
  out.append(s, 0, n);
}

bool ToBeSaved(const ServerRecord& r, const SaveInput& in) {
  return !(in.excludeLanResults && IsLanFind(r) && r.favorite == 0);
}

class Reader {
 public:
  explicit Reader(std::string_view bytes, size_t pos = 0) : m_bytes(bytes), m_pos(pos) {}
  bool AtEnd() const { return m_pos >= m_bytes.size(); }
  bool U32(uint32_t& v) {
    if (m_bytes.size() - m_pos < 4) return false;
    const auto* p = reinterpret_cast<const uint8_t*>(m_bytes.data() + m_pos);
    v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    m_pos += 4;
    return true;
  }
  bool U8(uint8_t& v) {
    if (m_pos >= m_bytes.size()) return false;
    v = static_cast<uint8_t>(m_bytes[m_pos++]);
    return true;
  }
  bool Str(std::string& s) {
    uint8_t n;
    if (!U8(n) || n > kMaxString || m_bytes.size() - m_pos < n) return false;
    s.assign(m_bytes.data() + m_pos, n);
    m_pos += n;
    return true;
  }

 private:
  std::string_view m_bytes;
  size_t m_pos;
};

}  // namespace

bool HoldsUserSettings(const ServerRecord& r) {
  return !r.joinPassword.empty() || !r.rconPassword.empty() || !r.adminModPassword.empty() ||
         !r.clanModPassword.empty() || !r.alias.empty() || (r.flags & ServerFlag::kSticky) || r.slotOverride > 0 ||
         !r.dynamicHost.empty();
}

bool IsLanFind(const ServerRecord& r) { return (r.flags & ServerFlag::kLan) && !HoldsUserSettings(r); }

void AppendRecord(std::string& out, const ServerRecord& r, uint32_t omit) {
  static const std::string kEmpty;
  const bool omitPlugin = omit & kOmitPluginPasswords;
  out.append(reinterpret_cast<const char*>(&r.ip), 4);
  Put32(out, static_cast<uint32_t>(r.port));
  Put32(out, r.slotOverride > 0 ? 0x8000u | static_cast<uint8_t>(r.slotOverride) : static_cast<uint32_t>(r.maxPlayers));
  out.push_back(r.os);
  out.push_back(r.serverType);
  Put32(out, r.anticheatFlags);
  Put32(out, r.favorite);
  Put32(out, 0);
  out.push_back(static_cast<char>(r.publicPassword));
  PutString(out, r.info.hostName);
  PutString(out, omit & kOmitJoinPasswords ? kEmpty : r.joinPassword);
  PutString(out, omit & kOmitRconPasswords ? kEmpty : r.rconPassword);
  PutString(out, r.spareText1.str());
  Put32(out, static_cast<uint32_t>(r.pelluxPort));
  Put32(out, r.flags & ~kTransientFlags);
  PutString(out, omitPlugin ? kEmpty : r.adminModKey.str());
  PutString(out, omitPlugin ? kEmpty : r.adminModPassword.str());
  PutString(out, omitPlugin ? kEmpty : r.clanModKey.str());
  PutString(out, omitPlugin ? kEmpty : r.clanModPassword.str());
  PutString(out, r.alias);
  PutString(out, r.dynamicHost.str());
  PutString(out, r.spareText2.str());
}

std::string Encode(CServerTable& table, const SaveInput& in, uint32_t* written) {
  table.ForEach([](ServerRecord& r) { r.flags &= ~ServerFlag::kListMark; });
  std::string out(kMagic);
  out.push_back(static_cast<char>(kVersion));
  Put32(out, 0);  // the count, filled in below
  uint32_t count = 0;
  for (ServerRecord* r : in.viewRows) {
    if (!r || (r->flags & ServerFlag::kListMark)) continue;  // a record shows once
    r->flags |= ServerFlag::kListMark;
    if (!ToBeSaved(*r, in)) continue;
    AppendRecord(out, *r, in.omissionBits);
    ++count;
  }
  table.ForEach([&](ServerRecord& r) {
    if ((r.flags & ServerFlag::kListMark) || !ToBeSaved(r, in)) return;
    AppendRecord(out, r, in.omissionBits);
    ++count;
  });
  for (int i = 0; i < 4; ++i) out[5 + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
  if (written) *written = count;
  return out;
}

LoadResult Decode(std::string_view bytes, CServerTable& table) {
  LoadResult res;
  if (bytes.size() < 5) {
    res.status = LoadResult::Status::CantReadId;
    res.message = "Can't read ID";
    return res;
  }
  size_t start = 0;
  bool haveCount = false;
  uint32_t count = 0;
  if (StartsWithMagic(bytes)) {
    res.version = static_cast<int8_t>(bytes[4]);
    if (res.version > kVersion || res.version < 0) {
      res.status = LoadResult::Status::NewerVersion;
      res.message = "This file was created by a newer Version of ORV. Cannot open this file";
      res.closeProgram = res.version > kVersion;
      return res;
    }
    start = 5;
    if (res.version >= 2) {
      Reader head(bytes, 5);
      if (!head.U32(count)) {
        res.status = LoadResult::Status::Damaged;
        res.message = "Invalid file1";
        return res;
      }
      haveCount = true;
      start = 9;
    }
  }
  const int v = res.version;
  Reader in(bytes, start);
  // The smallest record (of the first version) is 24 bytes: a damaged count
  // reserves no more than the file can hold.
  if (haveCount) res.rows.reserve(std::min<size_t>(count, (bytes.size() - start) / 24));
  // A record new to the table has no row yet; the records met before (a
  // server listed twice, or one the table held already) are looked up here,
  // a set made only once the first of them shows up.
  std::unordered_set<const ServerRecord*> withRow;
  auto firstRow = [&](ServerRecord* r) {
    if (table.Added() && withRow.empty()) return true;
    if (withRow.empty()) withRow.insert(res.rows.begin(), res.rows.end());
    return withRow.insert(r).second;
  };
  auto fail = [&](const char* message) {
    res.status = LoadResult::Status::Damaged;
    res.message = message;
    return res;
  };

  while (haveCount ? res.recordsRead < count : !in.AtEnd()) {
    uint32_t ip, port;
    if (!in.U32(ip) || !in.U32(port)) return fail("Invalid file1");
    // The record is read whole before it touches the table.
    struct {
      uint8_t publicPassword = 0;
      int32_t pelluxPort = 0;
      std::string hostName, joinPassword, rconPassword, spareText1, adminModKey, adminModPassword, clanModKey,
          clanModPassword, alias, dynamicHost, spareText2;
    } tmp;
    uint32_t maxField, anticheat, favorite, reserved;
    uint8_t os, type;
    if (!in.U32(maxField) || !in.U8(os) || !in.U8(type) || !in.U32(anticheat) || !in.U32(favorite))
      return fail("Invalid file1");
    if (v >= 1 && !in.U32(reserved)) return fail("Invalid file1");
    if (v >= 3) {
      uint8_t pub;
      if (!in.U8(pub)) return fail("Invalid file1");
      tmp.publicPassword = pub <= 1 ? pub : 0;
    }
    if (!in.Str(tmp.hostName)) return fail("Invalid file2");
    if (!in.Str(tmp.joinPassword)) return fail("Invalid file3");
    if (v >= 1 && !in.Str(tmp.rconPassword)) return fail("Invalid file4");
    uint32_t flags = ServerFlag::kListMark;
    if (v >= 4) {
      uint32_t pellux;
      if (!in.Str(tmp.spareText1)) return fail("Invalid file5");
      if (!in.U32(pellux) || !in.U32(flags)) return fail("Invalid file1");
      tmp.pelluxPort = static_cast<int32_t>(pellux);
      if (!in.Str(tmp.adminModKey)) return fail("Invalid file6");
      if (!in.Str(tmp.adminModPassword)) return fail("Invalid file7");
      if (!in.Str(tmp.clanModKey)) return fail("Invalid file8");
      if (!in.Str(tmp.clanModPassword)) return fail("Invalid file9");
    }
    if (v >= 5) {
      if (!in.Str(tmp.alias)) return fail("Invalid file10");
      if (!in.Str(tmp.dynamicHost)) return fail("Invalid file11");
      if (!in.Str(tmp.spareText2)) return fail("Invalid file12");
    }
    ++res.recordsRead;
    // Lists saved before imports were checked may hold such entries.
    if (!IsServerAddress(ip, static_cast<int>(port))) continue;

    ServerRecord* r = table.FindOrAdd(FormatPackedAddress(ip), static_cast<int32_t>(port), ip);
    if (!r) return fail("Invalid file(insert server)");
    if (maxField & 0x8000) {
      r->slotOverride = static_cast<int8_t>(maxField & 0xFF);
      r->maxPlayers = static_cast<int32_t>(maxField & ~0x8000u);
    } else {
      r->maxPlayers = static_cast<int32_t>(maxField);
    }
    r->os = static_cast<char>(os);
    r->serverType = static_cast<char>(type);
    r->anticheatFlags = anticheat;
    r->favorite = favorite;
    r->publicPassword = tmp.publicPassword;
    r->info.hostName = std::move(tmp.hostName);
    r->joinPassword = std::move(tmp.joinPassword);
    r->rconPassword = std::move(tmp.rconPassword);
    r->spareText1 = std::move(tmp.spareText1);
    r->pelluxPort = tmp.pelluxPort;
    r->flags = flags & ~kTransientFlags;
    r->adminModKey = std::move(tmp.adminModKey);
    r->adminModPassword = std::move(tmp.adminModPassword);
    r->clanModKey = std::move(tmp.clanModKey);
    r->clanModPassword = std::move(tmp.clanModPassword);
    r->alias = std::move(tmp.alias);
    r->dynamicHost = std::move(tmp.dynamicHost);
    r->spareText2 = std::move(tmp.spareText2);
    // Lists saved while a scan's answer marked a listed server carry the mark
    // on the user's own servers: it goes where the user has set something.
    if (HoldsUserSettings(*r)) r->flags &= ~ServerFlag::kLan;
    if ((v < 6 || (r->flags & ServerFlag::kListMark)) && firstRow(r)) res.rows.push_back(r);
  }
  return res;
}

}  // namespace ServerListFile
