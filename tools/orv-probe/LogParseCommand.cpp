#include <fstream>
#include <iostream>
#include <string>

#include "common/Probe.h"
#include "platform/Clock.h"
#include "rcon/LogEventStore.h"
#include "rcon/LogParser.h"
#include "rcon/PlayerTable.h"

// orv-probe log-parse FILE ("-": stdin): every line through the log parser,
// one JSON line per event, then the player table.
namespace {
int Run(const ProbeArgs& args) {
  if (args.size() != 1) {
    JsonLine().Str("error", "usage: log-parse FILE|-").Print();
    return 2;
  }
  std::ifstream file;
  std::istream* in = OpenInput(args[0], file);
  if (!in) return 1;
  SystemClock clock;
  int limit = 0;
  CPlayerTable players;
  CLogEventStore store(&limit);
  CLogParser parser(store, players, clock);
  std::string line;
  while (std::getline(*in, line)) {
    if (line.size() > 8191) line.resize(8191);
    const size_t before = store.Size();
    parser.ParseLogLine(line);
    if (store.Size() == before) continue;  // a handshake line makes no event
    const LogEvent& e = *store.LastEvent();
    JsonLine()
        .Int("id", e.id)
        .Int("kind", e.kind)
        .Str("time", e.time)
        .Str("text", e.text)
        .Str("extra", e.extra)
        .Str("player1", e.player1 ? e.player1->name : "")
        .Str("player2", e.player2 ? e.player2->name : "")
        .Int("teams", e.teams)
        .Str("line", e.line)
        .Print();
  }
  for (int i = 0; i < players.RowCount(); ++i) {
    const PlayerRow& r = *players.Row(i);
    JsonLine()
        .Str("player", r.name)
        .Int("userid", r.userId)
        .Int("wonid", r.wonId)
        .Str("team", players.TeamName(r.team))
        .Int("frags", r.frags)
        .Int("deaths", r.deaths)
        .Int("teamKills", r.teamKills)
        .Int("flags", r.flags)
        .Str("address", r.address)
        .Str("role", r.role)
        .Print();
  }
  JsonLine().Int("events", store.Size()).Int("players", players.RowCount()).Print();
  return 0;
}
}  // namespace
static ProbeCommand reg("log-parse", "log-parse FILE|-  every log line through the log parser: events, then players",
                        Run);
