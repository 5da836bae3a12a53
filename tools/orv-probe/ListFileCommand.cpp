#include <set>
#include <string>
#include <vector>

#include "ServerProbeSupport.h"
#include "common/Probe.h"
#include "core/ServerListFile.h"
#include "core/ServerTable.h"
#include "platform/AtomicFile.h"

// orv-probe listfile dump [--passwords] FILE: every record of a server-list
//   file (any version) as JSON, those with a list row first, in file order.
//   Passwords are left out unless asked for.
// orv-probe listfile convert IN OUT: reads IN (any version) and writes OUT in
//   the current version, atomically, mode 0600. A damaged or newer IN is
//   refused, so nothing is lost on the way.
namespace {

using Status = ServerListFile::LoadResult::Status;

const char* StatusText(Status s) {
  switch (s) {
    case Status::Ok: return "ok";
    case Status::CantReadId: return "cannot read the id";
    case Status::NewerVersion: return "newer version";
    case Status::Damaged: return "damaged";
  }
  return "?";
}

bool Load(const std::string& path, CServerTable& table, ServerListFile::LoadResult& res) {
  std::string bytes, error;
  if (!ReadWholeFile(path, bytes, &error, 64u << 20)) {
    JsonLine().Str("error", "cannot read " + path + ": " + error).Print();
    return false;
  }
  res = ServerListFile::Decode(bytes, table);
  return true;
}

// Every field the file stores for a record; passwords (and the plug-in keys
// that go with them) only when asked for.
std::string StoredJson(const ServerRecord& r, bool passwords) {
  JsonLine j;
  j.Str("address", r.addressText)
      .Int("port", r.port)
      .Int("maxPlayers", r.maxPlayers)
      .Int("slotOverride", r.slotOverride)
      .Str("os", std::string(1, r.os))
      .Str("serverType", r.serverType ? std::string(1, r.serverType) : std::string())
      .Int("anticheatFlags", r.anticheatFlags)
      .Int("favorite", r.favorite)
      .Int("publicPassword", r.publicPassword)
      .Str("hostName", r.info.hostName)
      .Str("spareText1", r.spareText1)
      .Int("pelluxPort", r.pelluxPort)
      .Int("flags", r.flags)
      .Str("alias", r.alias)
      .Str("dynamicHost", r.dynamicHost)
      .Str("spareText2", r.spareText2);
  if (passwords) {
    j.Str("joinPassword", r.joinPassword)
        .Str("rconPassword", r.rconPassword)
        .Str("adminModKey", r.adminModKey)
        .Str("adminModPassword", r.adminModPassword)
        .Str("clanModKey", r.clanModKey)
        .Str("clanModPassword", r.clanModPassword);
  }
  return j.Text();
}

JsonLine Summary(const ServerListFile::LoadResult& res) {
  JsonLine j;
  j.Str("status", StatusText(res.status)).Int("version", res.version).Int("records", res.recordsRead);
  if (res.status != Status::Ok) j.Str("message", res.message);
  return j;
}

int Dump(ProbeArgs args) {
  const bool passwords = TakeFlag(args, "--passwords");
  if (args.size() != 1) {
    JsonLine().Str("error", "usage: listfile dump [--passwords] FILE").Print();
    return 2;
  }
  CServerTable table;
  ServerListFile::LoadResult res;
  if (!Load(args[0], table, res)) return 1;
  std::set<const ServerRecord*> shown(res.rows.begin(), res.rows.end());
  auto print = [&](const ServerRecord& r, bool row) {
    JsonLine().Bool("row", row).Raw("record", RecordJson(r, passwords)).Raw("stored", StoredJson(r, passwords)).Print();
  };
  for (const ServerRecord* r : res.rows) print(*r, true);
  table.ForEach([&](ServerRecord& r) {
    if (!shown.count(&r)) print(r, false);
  });
  Summary(res).Print();
  return res.status == Status::Ok ? 0 : 1;
}

int Convert(const ProbeArgs& args) {
  if (args.size() != 2) {
    JsonLine().Str("error", "usage: listfile convert IN OUT").Print();
    return 2;
  }
  CServerTable table;
  ServerListFile::LoadResult res;
  if (!Load(args[0], table, res)) return 1;
  if (res.status != Status::Ok) {
    Summary(res).Str("error", "not converted: the file was not read completely").Print();
    return 1;
  }
  ServerListFile::SaveInput in;
  in.viewRows = res.rows;
  uint32_t written = 0;
  const std::string image = ServerListFile::Encode(table, in, &written);
  if (SaveResult r = AtomicFile::Save(args[1], image, 0600); !r) {
    JsonLine().Str("error", "cannot write " + args[1] + ": " + r.error).Print();
    return 1;
  }
  Summary(res).Int("written", written).Int("newVersion", ServerListFile::kVersion).Print();
  return 0;
}

int Run(const ProbeArgs& input) {
  if (!input.empty() && input[0] == "dump") return Dump(ProbeArgs(input.begin() + 1, input.end()));
  if (!input.empty() && input[0] == "convert") return Convert(ProbeArgs(input.begin() + 1, input.end()));
  JsonLine().Str("error", "usage: listfile dump [--passwords] FILE | listfile convert IN OUT").Print();
  return 2;
}

}  // namespace

static ProbeCommand reg("listfile",
                        "listfile dump [--passwords] FILE | listfile convert IN OUT  read or convert a server-list file",
                        Run);
