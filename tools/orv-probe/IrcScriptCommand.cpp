#include <cstdlib>
#include <string>

#include "common/Probe.h"
#include "core/Address.h"
#include "core/ServerRecord.h"
#include "core/SettingsRecord.h"
#include "core/VersionText.h"
#include "orv-probe/ServerProbeSupport.h"
#include "platform/DesktopMessaging.h"
#include "platform/Prompt.h"
#include "session/IrcScript.h"

// orv-probe irc-script join|leave [--host NAME --map MAP --password PW
// --kind N] [--fake] ADDR:PORT: the texts a game's start (join) or end
// (leave; after a join that is not printed) gives the IRC clients, with the
// default settings (the probe's scratch folder). With --fake: every line as a
// mIRC with a status window and the channels #clan and #help (the default
// blacklist holds it) receives it, the program's scripts loaded.
namespace {

class ProbeMirc final : public DesktopMessaging {
 public:
  static constexpr WindowId kMain = 1, kStatus = 2, kClan = 3, kHelp = 4;
  bool printing = true;

  std::vector<DesktopWindow> TopLevelWindows() override { return {{kMain, "mIRC", "mIRC - [Status: probe]"}}; }
  std::vector<DesktopWindow> ChildWindows(WindowId parent) override {
    if (parent != kMain) return {};
    return {{kStatus, "mIRC_Status", "Status: probe on irc"},
            {kClan, "channel", "#clan [+nt] clan talk"},
            {kHelp, "channel", "#help [+nt] ask here"}};
  }
  WindowId TrillianInputWindow(WindowId) override { return 0; }
  bool IsWindow(WindowId w) override { return w >= kMain && w <= kHelp; }
  bool HasMircBlock() override { return true; }
  bool WriteMircBlock(std::string_view text) override {
    if (text.size() + 1 > kMircBlockSize) {
      if (printing) JsonLine().Int("skipped", static_cast<int64_t>(text.size())).Print();
      return false;
    }
    block.assign(text);
    return true;
  }
  std::string ReadMircBlock() override { return block; }
  intptr_t SendWindowMessage(WindowId window, uint32_t message, uintptr_t, intptr_t) override {
    if (message == kMircEvaluate) {
      // Both of the program's scripts are loaded.
      block = block.rfind("$script(", 0) == 0 ? block.substr(8, block.size() - 9) : "";
    } else if (message == kMircCommand && printing) {
      JsonLine().Str("window", window == kStatus ? "status" : window == kClan ? "#clan" : "#help").Str("line", block).Print();
    }
    return 1;
  }
  std::string block;
};

void PrintLines(const char* name, const std::string& text, char end) {
  size_t start = 0;
  while (start < text.size()) {
    size_t stop = text.find(end, start);
    if (stop == std::string::npos) stop = text.size();
    JsonLine().Str("text", name).Str("line", text.substr(start, stop - start)).Print();
    start = stop + 1;
  }
}

int Run(const ProbeArgs& given) {
  const char* usage = "usage: irc-script join|leave [--host NAME --map MAP --password PW --kind 0-2] [--fake] ADDR:PORT";
  ProbeArgs rest = given;
  std::string host = "ORV test server", map = "de_dust", password, kindText = "0";
  TakeOption(rest, "--host", host);
  TakeOption(rest, "--map", map);
  TakeOption(rest, "--password", password);
  TakeOption(rest, "--kind", kindText);
  const bool fake = TakeFlag(rest, "--fake");
  const int kind = std::atoi(kindText.c_str());
  uint32_t ip = 0;
  int port = 0;
  std::string normalized;
  if (rest.size() != 2 || (rest[0] != "join" && rest[0] != "leave") || kind < 0 || kind > 2 ||
      !ParseAddressPort(rest[1].c_str(), &ip, &port, &normalized)) {
    JsonLine().Str("error", usage).Print();
    return 2;
  }
  ProbeHome home;
  QuietPrompt prompt;
  CSettingsRecord settings;
  settings.Load(&prompt);

  ServerRecord server;
  server.addressText = FormatPackedAddress(ip);
  server.port = port;
  server.info.hostName = host;
  server.info.map = map;
  server.info.description = "Counterstrike";
  server.info.gameDir = "cstrike";
  server.joinPassword = password;
  server.passwordMark = kind == 0 ? ' ' : 'p';
  server.publicPassword = kind == 2 ? 1 : 0;

  const int mode = rest[0] == "join" ? kIrcJoin : kIrcLeave;
  ProbeMirc mirc;
  IrcScriptTexts texts;
  if (mode == kIrcLeave) PrepareIrcScript(settings, kVersionText, kIrcJoin, &server, texts);
  if (fake) {
    const int reached = BuildIrcScript(settings, mirc, kVersionText, mode, &server);
    JsonLine().Int("result", reached).Print();
    return reached < 0 ? 1 : 0;
  }
  const int result = PrepareIrcScript(settings, kVersionText, mode, &server, texts);
  PrintLines("channel", texts.mircChannelText, '\n');
  PrintLines("command", texts.commandLines, '\n');
  PrintLines("script", texts.scriptBlock, '\n');
  PrintLines("away", texts.awayCommand, '\n');
  PrintLines("trillian-channel", texts.trillianChannelText, '\r');
  PrintLines("trillian-status", texts.trillianStatusText, '\r');
  JsonLine().Int("result", result).Print();
  return result < 0 ? 1 : 0;
}
}  // namespace
static ProbeCommand reg("irc-script",
                        "irc-script join|leave [--host NAME --map MAP --password PW --kind N] [--fake] ADDR:PORT  "
                        "the IRC texts of a game's start or end",
                        Run);
