#include <fstream>
#include <iterator>

#include "common/Probe.h"
#include "rcon/RconBanList.h"
#include "rcon/RconMaps.h"
#include "rcon/RconVars.h"
#include "rcon/PlayerReplies.h"
#include "rcon/PlayerTable.h"

// orv-probe rcon-parse vars|maps|bans FILE [--long]: what the Vars, Maps and
// Ban List readers make of a reply text. For vars every line is one reply;
// for maps and bans the file is one reply (--long: "Short names" off).
namespace {
void PrintVars(const std::string& text) {
  CRconVars vars;
  int replies = 0, recognised = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    ++replies;
    if (vars.ReadVarReply(text.substr(start, end - start), false)) ++recognised;
    start = end;
  }
  for (int i = 0; i < CRconVars::kCount; ++i)
    JsonLine().Str("name", CRconVars::kCheckNames[i]).Int("value", vars.checkValues[i]).Print();
  for (int i = 0; i < CRconVars::kCount - 1; ++i)
    JsonLine().Str("name", CRconVars::kTextNames[i]).Str("value", vars.textValues[i]).Print();
  JsonLine().Int("replies", replies).Int("recognised", recognised).Int("received", vars.receivedCount).Print();
}

void PrintMaps(const std::string& text, bool longNames) {
  CRconMaps maps;
  maps.shortNames = longNames ? 0 : 1;
  const bool isList = maps.ReadMapsReply(text, true);
  maps.ReadMapsReply(text, false);
  for (const MapRow& r : maps.rows) JsonLine().Str("map", r.name).Int("kind", r.kind).Print();
  JsonLine().Bool("mapList", isList).Int("rows", static_cast<int64_t>(maps.rows.size())).Print();
}

void PrintBans(const std::string& text) {
  CRconBanList bans;
  const bool isList = bans.ReadBanReply(text, false);
  int rows = 0;
  for (const BanRow* r = bans.Head(); r; r = r->next, ++rows)
    JsonLine().Str("type", bans.CellText(*r, 0)).Str("ban", r->value).Str("time", r->time).Print();
  JsonLine().Bool("banList", isList).Int("rows", rows).Print();
}

// status: the player table the status reader fills; user: the user reply.
void PrintStatus(const std::string& text) {
  CPlayerTable table;
  const bool header = ReadStatusText(table, text);
  for (int i = 0; i < table.RowCount(); ++i) {
    const PlayerRow& r = *table.Row(i);
    JsonLine()
        .Str("name", r.name)
        .Int("userid", r.userId)
        .Int("wonid", r.wonId)
        .Int("frags", r.frags)
        .Str("time", r.connectedTime)
        .Int("ping", r.ping)
        .Int("loss", r.loss)
        .Str("address", r.address)
        .Bool("present", r.Present())
        .Print();
  }
  JsonLine().Bool("header", header).Int("rows", table.RowCount()).Print();
}

void PrintUser(const std::string& text) {
  const std::optional<UserReply> r = ParseUserReply(text);
  if (!r) {
    JsonLine().Bool("userReply", false).Print();
    return;
  }
  const char* tag = "";
  const int team = TeamFromModel(r->model, &tag);
  JsonLine()
      .Bool("userReply", true)
      .Bool("notInServer", r->notInServer)
      .Str("name", r->name)
      .Str("model", r->model)
      .Str("rate", r->rate)
      .Str("updateRate", r->updateRate)
      .Int("team", team)
      .Print();
}

int Run(const ProbeArgs& argsIn) {
  ProbeArgs args = argsIn;
  const bool longNames = TakeFlag(args, "--long");
  if (args.size() != 2 || (args[0] != "vars" && args[0] != "maps" && args[0] != "bans" && args[0] != "status" &&
                           args[0] != "user")) {
    JsonLine().Str("error", "usage: rcon-parse vars|maps|bans|status|user FILE [--long]").Print();
    return 2;
  }
  std::ifstream in(args[1], std::ios::binary);
  if (!in) {
    JsonLine().Str("file", args[1]).Str("error", "cannot open the file").Print();
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (args[0] == "status")
    PrintStatus(text);
  else if (args[0] == "user")
    PrintUser(text);
  else if (args[0] == "vars")
    PrintVars(text);
  else if (args[0] == "maps")
    PrintMaps(text, longNames);
  else
    PrintBans(text);
  return 0;
}
}  // namespace
static ProbeCommand reg("rcon-parse", "rcon-parse vars|maps|bans|status|user FILE [--long]  the rcon page readers' values or rows",
                        Run);
