// orv-probe leagues FOLDER [--send N [VAR]]
// Loads the league files of FOLDER as the main window does at start (with
// the settings of $ORV_HOME when set) and
// prints each league (name, game directory, width and its key, settings),
// the visibility slots, and with --send the texts league N (all settings, or
// only VAR) sends to a recording rcon sender, with the settings it refused.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ServerProbeSupport.h"
#include "common/Probe.h"
#include "core/LeagueSet.h"
#include "core/ModTable.h"

namespace {

class RecordingSender final : public RconTextSender {
 public:
  std::vector<std::string> texts;
  bool SendRconText(const std::string& text) override {
    texts.push_back(text);
    return true;
  }
};

int Run(const ProbeArgs& argsIn) {
  ProbeArgs args = argsIn;
  std::string sendText;
  const bool send = TakeOption(args, "--send", sendText);
  // After --send N an optional variable follows the folder.
  if (args.empty() || args.size() > (send ? 2u : 1u)) {
    std::fprintf(stderr, "usage: orv-probe leagues FOLDER [--send N [VAR]]\n");
    return 2;
  }
  // Widths and visibility come from the settings of $ORV_HOME when it is set
  // (only read here), else from a scratch folder's defaults.
  std::optional<ProbeHome> scratch;
  if (!std::getenv("ORV_HOME")) {
    scratch.emplace();
    if (!scratch->Ok()) return 1;
  }
  ModTable mods;
  CLeagueSet leagues;
  const bool found = leagues.Load(args[0], mods);
  JsonLine().Str("folder", args[0]).Bool("found", found).Int("count", leagues.Count()).Print();
  for (int i = 0; i < leagues.Count(); ++i) {
    std::vector<std::string> settings;
    for (const LeagueSetting& s : leagues.Settings(i))
      settings.push_back(JsonLine().Str("variable", s.variable).Str("value", s.value).Int("type", s.type).Text());
    JsonLine()
        .Int("league", i)
        .Str("name", leagues.Name(i))
        .Str("gameDir", leagues.GameDir(i))
        .Int("width", leagues.Width(i))
        .Str("widthKey", CLeagueSet::WidthKey(leagues.Name(i), leagues.GameDir(i)))
        .Raw("settings", JsonArray(settings))
        .Print();
  }
  for (int s = 0; s < leagues.SlotCount(); ++s)
    JsonLine()
        .Str("slot", leagues.SlotDir(s))
        .Str("visibleKey", CLeagueSet::VisibleKey(leagues.SlotDir(s)))
        .Int("bits", leagues.SlotBits(s))
        .Print();
  if (!send) return found ? 0 : 1;

  RecordingSender sender;
  const int league = std::atoi(sendText.c_str());
  const std::string variable = args.size() > 1 ? args[1] : std::string();
  const LeagueSendResult result = leagues.ApplyLeague(&sender, "<challenge>", "<password>", league, variable);
  std::vector<std::string> texts, skipped;
  for (const std::string& t : sender.texts) texts.push_back(JsonQuote(t));
  for (const std::string& v : result.skipped) skipped.push_back(JsonQuote(v));
  JsonLine()
      .Int("send", league)
      .Str("variable", variable)
      .Int("sent", result.sent)
      .Raw("texts", JsonArray(texts))
      .Raw("skipped", JsonArray(skipped))
      .Print();
  return 0;
}

}  // namespace

static ProbeCommand reg("leagues", "leagues FOLDER [--send N [VAR]]  load league files, show what they send", Run);
