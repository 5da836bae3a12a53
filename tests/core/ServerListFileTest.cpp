#include <gtest/gtest.h>

#include <algorithm>

#include "core/ServerListFile.h"
#include "core/ServerTable.h"

namespace {

// Files are built here field by field from the format description, not with
// the program's writer.
struct FileBuilder {
  std::string bytes;
  FileBuilder& Raw(std::string_view s) {
    bytes.append(s);
    return *this;
  }
  FileBuilder& U8(uint8_t v) {
    bytes.push_back(static_cast<char>(v));
    return *this;
  }
  FileBuilder& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(v >> (8 * i)));
    return *this;
  }
  FileBuilder& Str(std::string_view s) {
    U8(static_cast<uint8_t>(s.size()));
    return Raw(s);
  }
  FileBuilder& Header(int8_t version, uint32_t count) {
    Raw("ORVV").U8(static_cast<uint8_t>(version));
    if (version >= 2) U32(count);
    return *this;
  }
  // One record of `version` for 127.0.0.<last>:27015.
  FileBuilder& Record(int version, uint8_t last, std::string_view name, uint32_t flags = 0x80) {
    return RecordAt(version, 0x7F | (static_cast<uint32_t>(last) << 24), 27015, name, flags);
  }
  // The same for any packed address (first octet lowest) and port.
  FileBuilder& RecordAt(int version, uint32_t ip, uint32_t port, std::string_view name, uint32_t flags = 0x80) {
    U32(ip).U32(port);
    U32(20).U8('l').U8('d').U32(0).U32(1);
    if (version >= 1) U32(0);
    if (version >= 3) U8(1);
    Str(name).Str("join");
    if (version >= 1) Str("rcon");
    if (version >= 4) {
      Str("spare1").U32(0).U32(flags);
      Str("amkey").Str("ampw").Str("cmkey").Str("cmpw");
    }
    if (version >= 5) Str("alias").Str("dyn.example").Str("spare2");
    return *this;
  }
};

uint32_t Ip(uint8_t last) { return 0x7F | (static_cast<uint32_t>(last) << 24); }

}  // namespace

TEST(ServerListFile, ReadsEveryVersion) {
  for (int version = 0; version <= 6; ++version) {
    SCOPED_TRACE(version);
    FileBuilder f;
    if (version > 0) f.Header(static_cast<int8_t>(version), 2);
    f.Record(version, 1, "alpha").Record(version, 2, "beta", 0);
    CServerTable table;
    auto res = ServerListFile::Decode(f.bytes, table);
    ASSERT_EQ(res.status, ServerListFile::LoadResult::Status::Ok) << res.message;
    EXPECT_EQ(res.recordsRead, 2u);
    ASSERT_EQ(table.Count(), 2);
    const ServerRecord* a = table.Find(Ip(1), 27015);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->info.hostName, "alpha");
    EXPECT_EQ(a->addressText, "127.0.0.1");
    EXPECT_EQ(a->joinPassword, "join");
    EXPECT_EQ(a->rconPassword, version >= 1 ? "rcon" : "");
    EXPECT_EQ(a->publicPassword, version >= 3 ? 1 : 0);
    EXPECT_EQ(a->adminModPassword, version >= 4 ? "ampw" : "");
    EXPECT_EQ(a->dynamicHost, version >= 5 ? "dyn.example" : "");
    EXPECT_EQ(a->status, ServerStatus::kNew);
    // Version 6 gives rows only to records that had one; older files to all.
    EXPECT_EQ(res.rows.size(), version == 6 ? 1u : 2u);
  }
}

// Lists written before imports were checked can hold addresses no server has:
// they are read past and left out. Data only, nothing is contacted.
TEST(ServerListFile, AddressesNoServerCanHaveAreLeftOut) {
  FileBuilder f;
  f.Header(6, 5)
      .Record(6, 1, "kept")
      .RecordAt(6, 0xFFFFFFFF, 27015, "broadcast")
      .RecordAt(6, 0x010000E0, 27015, "multicast")
      .RecordAt(6, 0, 27015, "zero")
      .RecordAt(6, Ip(2), 0, "port zero");
  CServerTable table;
  auto res = ServerListFile::Decode(f.bytes, table);
  ASSERT_EQ(res.status, ServerListFile::LoadResult::Status::Ok) << res.message;
  EXPECT_EQ(res.recordsRead, 5u);
  ASSERT_EQ(table.Count(), 1);
  EXPECT_NE(table.Find(Ip(1), 27015), nullptr);
}

TEST(ServerListFile, RoundTripIsByteExactAndViewRowsComeFirst) {
  CServerTable table;
  std::vector<ServerRecord*> rows;
  for (uint8_t i = 1; i <= 5; ++i) {
    ServerRecord* r = table.FindOrAdd("127.0.0." + std::to_string(i), 27015, Ip(i));
    r->info.hostName = "server " + std::to_string(i);
    r->rconPassword = "secret";
    r->flags = ServerFlag::kFull | ServerFlag::kSecure;  // the full bit is not stored
    if (i == 2 || i == 4 || i == 5) rows.push_back(r);  // three shown, two filtered out
  }
  std::reverse(rows.begin(), rows.end());
  uint32_t written = 0;
  const std::string first = ServerListFile::Encode(table, {rows, 0, false}, &written);
  EXPECT_EQ(written, 5u);

  CServerTable loaded;
  auto res = ServerListFile::Decode(first, loaded);
  ASSERT_EQ(res.status, ServerListFile::LoadResult::Status::Ok);
  ASSERT_EQ(res.rows.size(), 3u);
  EXPECT_EQ(res.rows[0]->info.hostName, "server 5");
  EXPECT_EQ(res.rows[2]->info.hostName, "server 2");
  EXPECT_EQ(loaded.Find(Ip(1), 27015)->flags, ServerFlag::kSecure) << "a filtered-out record has no mark";
  EXPECT_EQ(ServerListFile::Encode(loaded, {res.rows, 0, false}), first);
}

TEST(ServerListFile, OmissionBitsOverrideAndLanExclusion) {
  CServerTable table;
  ServerRecord* r = table.FindOrAdd("127.0.0.1", 27015, Ip(1));
  r->joinPassword = "j";
  r->rconPassword = "r";
  r->adminModPassword = "a";
  r->clanModKey = "k";
  r->slotOverride = 10;
  r->maxPlayers = 32;
  r->info.hostName = std::string(200, 'h');
  ServerRecord* lan = table.FindOrAdd("127.0.0.2", 27015, Ip(2));
  lan->flags = ServerFlag::kLan;

  uint32_t written = 0;
  const std::string bytes = ServerListFile::Encode(
      table, {{}, ServerListFile::kOmitPluginPasswords | ServerListFile::kOmitRconPasswords, true}, &written);
  EXPECT_EQ(written, 1u) << "a LAN result that is no favourite is left out";
  EXPECT_EQ(static_cast<uint8_t>(bytes[5]), 1) << "the count says what was written";

  CServerTable loaded;
  auto res = ServerListFile::Decode(bytes, loaded);
  ASSERT_EQ(res.status, ServerListFile::LoadResult::Status::Ok);
  const ServerRecord* back = loaded.Find(Ip(1), 27015);
  EXPECT_EQ(back->joinPassword, "j");
  EXPECT_EQ(back->rconPassword, "");
  EXPECT_EQ(back->adminModPassword, "");
  EXPECT_EQ(back->clanModKey, "");
  EXPECT_EQ(back->slotOverride, 10);
  EXPECT_EQ(back->maxPlayers, 10);
  EXPECT_EQ(back->info.hostName, std::string(148, 'h'));
}

// The LAN mark is read as stored, except on a record that holds what only
// the user sets: that one is the user's own server (an earlier version's
// scan marked the servers it heard from), and reads without the mark.
TEST(ServerListFile, TheLanMarkGoesFromARecordWithUserSettings) {
  struct Stored {
    uint32_t maxField = 20;
    uint32_t flags = ServerFlag::kListMark | ServerFlag::kLan;
    std::string join, rcon, amKey, amPw, cmKey, cmPw, alias, dyn;
  };
  const struct {
    const char* name;
    void (*set)(Stored&);
    bool marked;
  } cases[] = {
      {"nothing of the user's", [](Stored&) {}, true},
      {"a join password", [](Stored& s) { s.join = "j"; }, false},
      {"an rcon password", [](Stored& s) { s.rcon = "r"; }, false},
      {"an AdminMod password", [](Stored& s) { s.amKey = "_pw", s.amPw = "a"; }, false},
      {"a ClanMod password", [](Stored& s) { s.cmKey = "_cm", s.cmPw = "c"; }, false},
      {"plug-in keys alone (a launch fills them in)", [](Stored& s) { s.amKey = "_pw", s.cmKey = "_cm"; }, true},
      {"an alias", [](Stored& s) { s.alias = "mine"; }, false},
      {"sticky", [](Stored& s) { s.flags |= ServerFlag::kSticky; }, false},
      {"a slot override", [](Stored& s) { s.maxField = 0x8000 | 10; }, false},
      {"a host name to follow", [](Stored& s) { s.dyn = "localhost"; }, false},
      {"no mark, a password", [](Stored& s) { s.flags &= ~ServerFlag::kLan, s.rcon = "r"; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stored st;
    c.set(st);
    FileBuilder f;
    f.Header(6, 1).U32(Ip(2)).U32(27016).U32(st.maxField).U8('l').U8('d').U32(0).U32(0).U32(0).U8(0);
    f.Str("lan").Str(st.join).Str(st.rcon).Str("").U32(0).U32(st.flags);
    f.Str(st.amKey).Str(st.amPw).Str(st.cmKey).Str(st.cmPw).Str(st.alias).Str(st.dyn).Str("");
    CServerTable table;
    auto res = ServerListFile::Decode(f.bytes, table);
    ASSERT_EQ(res.status, ServerListFile::LoadResult::Status::Ok);
    const ServerRecord* r = table.Find(Ip(2), 27016);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ((r->flags & ServerFlag::kLan) != 0, c.marked);
    EXPECT_EQ(r->flags & ~ServerFlag::kLan, st.flags & ~ServerFlag::kLan) << "every other bit as stored";
    EXPECT_EQ(r->rconPassword, st.rcon);
    EXPECT_EQ(r->joinPassword, st.join);
    EXPECT_EQ(r->alias, st.alias);
    EXPECT_EQ(res.rows.size(), 1u);
  }
}

TEST(ServerListFile, DamagedFilesKeepWhatWasReadBefore) {
  FileBuilder good;
  good.Header(6, 3).Record(6, 1, "one").Record(6, 2, "two").Record(6, 3, "three");
  // Truncated anywhere: never crashes, records before the damage stay.
  for (size_t cut = 0; cut < good.bytes.size(); ++cut) {
    CServerTable table;
    auto res = ServerListFile::Decode(std::string_view(good.bytes).substr(0, cut), table);
    EXPECT_NE(res.status, ServerListFile::LoadResult::Status::Ok) << cut;
    EXPECT_EQ(table.Count(), static_cast<int>(res.recordsRead));
    EXPECT_FALSE(res.message.empty());
  }

  struct Case {
    std::string bytes;
    std::string message;
    bool closes;
  } cases[] = {
      {"ORV", "Can't read ID", false},
      {FileBuilder().Header(7, 0).bytes, "This file was created by a newer Version of ORV. Cannot open this file", true},
      {FileBuilder().Header(-1, 0).bytes, "This file was created by a newer Version of ORV. Cannot open this file", false},
      {FileBuilder().Header(6, 1).Raw(std::string("\x7F\0\0\1", 4)).U32(1).U32(1).U8(0).U8(0).U32(0).U32(0).U32(0)
           .U8(0).U8(149).Raw(std::string(149, 'x')).bytes,
       "Invalid file2", false},
      {FileBuilder().Header(6, 2).Record(6, 1, "ok").Raw(std::string("\x7F\0\0\2", 4)).bytes, "Invalid file1", false},
  };
  for (const auto& c : cases) {
    CServerTable table;
    auto res = ServerListFile::Decode(c.bytes, table);
    EXPECT_EQ(res.message, c.message);
    EXPECT_EQ(res.closeProgram, c.closes);
  }
  CServerTable table;
  auto res = ServerListFile::Decode(cases[4].bytes, table);
  EXPECT_EQ(table.Count(), 1) << "the record before the damage stays";
}
