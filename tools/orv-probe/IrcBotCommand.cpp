#include <fstream>
#include <iostream>
#include <string>

#include "common/Probe.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "rcon/IrcBot.h"
#include "rcon/LogEventStore.h"
#include "rcon/LogParser.h"
#include "rcon/PlayerTable.h"

// orv-probe irc-bot SKIN FILE [--mode 1|2]: every line of FILE ("-": stdin)
// through the log parser and the IRC bot with SKIN, into one channel window
// held in memory; prints each delivered line (control codes escaped).
namespace {

// One channel of a mIRC client (mode 1) or a Trillian one (mode 2); prints
// what it is sent.
class ProbeDesktop final : public DesktopMessaging {
 public:
  static constexpr WindowId kChannel = 1;
  std::vector<DesktopWindow> TopLevelWindows() override { return {}; }
  std::vector<DesktopWindow> ChildWindows(WindowId) override { return {}; }
  WindowId TrillianInputWindow(WindowId) override { return 0; }
  bool IsWindow(WindowId w) override { return w == kChannel; }
  bool HasMircBlock() override { return true; }
  bool WriteMircBlock(std::string_view text) override {
    if (text.size() + 1 > kMircBlockSize) {
      JsonLine().Int("skipped", static_cast<int64_t>(text.size())).Print();
      return false;
    }
    block.assign(text);
    return true;
  }
  std::string ReadMircBlock() override { return block; }
  intptr_t SendWindowMessage(WindowId, uint32_t message, uintptr_t wParam, intptr_t) override {
    if (message == kMircCommand) {
      JsonLine().Str("line", block).Print();
    } else if (message == kWmChar) {
      if (wParam == '\r') {
        JsonLine().Str("line", typed).Print();
        typed.clear();
      } else {
        typed += static_cast<char>(wParam);
      }
    }
    return 1;
  }
  std::string block, typed;
};

class ProbePrompt final : public Prompt {
 public:
  PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons buttons, PromptIcon) override {
    JsonLine().Str("box", text).Str("caption", caption).Print();
    return CautiousAnswer(buttons);
  }
  std::optional<std::string> ShowValuePrompt(const ValueRequest&) override { return std::nullopt; }
  void Notice(const std::string& text, const std::string& caption) override {
    JsonLine().Str("notice", text).Str("caption", caption).Print();
  }
};

int Run(const ProbeArgs& args) {
  int mode = kIrcModeMirc;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--mode" && i + 1 < args.size())
      mode = std::atoi(args[++i].c_str());
    else
      files.push_back(args[i]);
  }
  if (files.size() != 2 || (mode != kIrcModeMirc && mode != kIrcModeTrillian)) {
    JsonLine().Str("error", "usage: irc-bot SKIN FILE|- [--mode 1|2]").Print();
    return 2;
  }
  std::ifstream file;
  std::istream* in = OpenInput(files[1], file);
  if (!in) return 1;
  SystemClock clock;
  ProbePrompt prompt;
  ProbeDesktop desktop;
  CIrcBot bot(IrcBotServices{desktop, clock, prompt, nullptr, nullptr, nullptr});
  bot.LoadSettings();  // the options as the page has them (orv.ini is only read)
  if (!bot.Start(files[0], ProbeDesktop::kChannel, mode)) return 1;
  int limit = 0;
  CPlayerTable players;
  CLogEventStore store(&limit);
  CLogParser parser(store, players, clock);
  parser.relay = &bot;
  std::string line;
  while (std::getline(*in, line) && bot.Running()) {
    if (line.size() > 8191) line.resize(8191);
    parser.ParseLogLine(line);
  }
  bot.Stop();
  JsonLine().Int("events", store.Size()).Print();
  return 0;
}
}  // namespace
static ProbeCommand reg("irc-bot", "irc-bot SKIN FILE|- [--mode 1|2]  log lines through the parser and the IRC bot",
                        Run);
