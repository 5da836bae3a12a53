#include "common/Probe.h"
#include "core/GameDefinition.h"

// orv-probe games: the built-in game definitions, one line per game.
static int Run(const ProbeArgs&) {
  GameDefinitionTable& games = GameDefinitions();
  for (int g = 0; g < games.Count(); ++g) {
    const GameDefinition& d = games[g];
    std::vector<std::string> masters, protocols, params;
    for (size_t m = 0; m < d.masters.size(); ++m)
      masters.push_back(JsonLine()
                            .Str("host", d.masters[m].host)
                            .Str("address", games.MasterAddress(g, static_cast<int>(m)))
                            .Int("port", d.masters[m].port)
                            .Text());
    for (const ProtocolChoice& p : d.protocols)
      protocols.push_back(JsonLine().Int("number", p.number).Str("label", p.label).Text());
    for (const std::string& p : d.params) params.push_back(JsonQuote(p));
    JsonLine()
        .Int("index", g)
        .Int("type", d.typeId)
        .Int("queryKind", d.queryKind)
        .Str("name", d.name)
        .Str("exe", d.exe)
        .Int("defaultPort", d.defaultPort)
        .Int("gameFlags", d.gameFlags)
        .Int("paramFlags", d.paramFlags)
        .Int("protokoll", d.protokoll)
        .Raw("masters", JsonArray(masters))
        .Raw("protocols", JsonArray(protocols))
        .Raw("params", JsonArray(params))
        .Print();
  }
  return 0;
}
static ProbeCommand reg("games", "games                    list the built-in game definitions", Run);
