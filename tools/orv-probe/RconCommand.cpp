// orv-probe rcon ADDR:PORT PASSWORD COMMAND...: connects the way the rcon
// section does (ping, challenge, password test, log settings, log address,
// status), then sends each command as the console page does and prints every
// state change, echo and reply. PASSWORD "-" reads it from standard input.
// The password is never printed.
#include <arpa/inet.h>

#include <iostream>
#include <string>

#include "ServerProbeSupport.h"
#include "common/Probe.h"
#include "core/SettingsRecord.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "platform/Resolver.h"
#include "rcon/RconConsole.h"
#include "rcon/RconSession.h"

namespace {

// Console lines: the echo of sent commands ("--> ...") and the replies.
class PrintingConsole final : public RconEchoTarget {
 public:
  void AppendText(const std::string& text) override {
    if (text.rfind("--> ", 0) == 0) {
      JsonLine().Str("echo", text.substr(4)).Print();
    } else {
      JsonLine().Str("reply", text).Print();
    }
    ++lines;
  }
  int lines = 0;
};

// No look-ups: the probe only speaks to numeric addresses (and localhost).
class NoResolver final : public Resolver {
 public:
  std::optional<uint32_t> ResolveIPv4(const std::string&) override { return std::nullopt; }
  std::optional<uint32_t> LocalAddress() override { return std::nullopt; }
};

bool ParseTarget(const std::string& text, std::string& address, uint16_t& port) {
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos) return false;
  address = text.substr(0, colon);
  if (address == "localhost") address = "127.0.0.1";
  in_addr a{};
  if (inet_pton(AF_INET, address.c_str(), &a) != 1) return false;
  const std::string p = text.substr(colon + 1);
  if (p.empty() || p.size() > 5 || p.find_first_not_of("0123456789") != std::string::npos) return false;
  const int n = std::stoi(p);
  if (n <= 0 || n > 65535) return false;
  port = static_cast<uint16_t>(n);
  return true;
}

int Run(const ProbeArgs& argsIn) {
  ProbeArgs args = argsIn;
  std::string gameDir = "valve", waitText = "1000", timeoutText = "4000";
  TakeOption(args, "--gamedir", gameDir);
  TakeOption(args, "--wait", waitText);
  TakeOption(args, "--timeout", timeoutText);
  const bool disconnect = TakeFlag(args, "--disconnect");
  std::string address;
  uint16_t port = 0;
  if (args.size() < 2 || !ParseTarget(args[0], address, port)) {
    std::cerr << "usage: orv-probe rcon ADDR:PORT PASSWORD|- [--gamedir DIR] [--wait MS] [--timeout MS] [--disconnect] COMMAND...\n";
    return 2;
  }
  std::string password = args[1];
  if (password == "-" && !std::getline(std::cin, password)) password.clear();
  if (!password.empty() && password.back() == '\r') password.pop_back();
  const int waitMs = std::max(50, std::atoi(waitText.c_str()));

  ProbeHome home;
  if (!home.Ok()) return 1;
  NoResolver resolver;
  CSettingsRecord settings(&resolver);
  settings.m_TimeoutRcon = std::max(100, std::atoi(timeoutText.c_str()));
  StderrPrompt prompt;
  PollEventLoop loop;
  PrintingConsole console;
  CRconSession session(RconSessionServices{loop, SystemClock::Instance(), prompt, nullptr, 0, &resolver}, settings,
                       "probe");
  session.SetConsole(&console);
  CRconGeneral& g = session.General();
  g.sheetCreated = 1;
  g.serverAddress = address;
  g.serverPort = port;
  g.password = password;
  g.gameDir = gameDir;

  RconSessionState shown = -1;
  auto showState = [&] {
    if (session.State() == shown) return;
    shown = session.State();
    JsonLine().Int("state", shown).Str("status", g.statusText).Print();
  };
  loop.AddTimer(100, [&] {
    session.TimeoutStep();
    showState();
  });

  g.ToggleConnection();
  showState();
  // Bounded: the connect sequence's time-outs end it long before this.
  loop.RunUntil([&] {
    showState();
    const RconSessionState s = session.State();
    return s == RconState::Ready || s == RconState::NotConnected || s == RconState::SocketFailed;
  }, 12 * settings.m_TimeoutRcon + 2000);
  const bool connected = session.State() == RconState::Ready;
  if (connected) {
    JsonLine().Str("hostname", g.hostName).Str("version", g.versionText).Str("logaddress", g.logAddressText).Print();
    for (size_t i = 2; i < args.size(); ++i) {
      ConsoleSend(session, args[i], ConsolePrefix{});
      // Replies come in as long as datagrams keep arriving.
      for (int quiet = 0; quiet < waitMs / 50 && session.State() == RconState::Ready;) {
        const int before = console.lines;
        loop.RunOnce(50);
        quiet = console.lines == before ? quiet + 1 : 0;
      }
    }
    if (disconnect) {
      g.ToggleConnection();
      showState();
    }
  }
  const char* reasons[] = {"", "none", "timeout", "bad password", "banned"};
  const RconEndReason r = session.Socket().reason;
  JsonLine()
      .Bool("connected", connected)
      .Int("state", session.State())
      .Int("reason", r)
      .Str("end", r >= 1 && r <= 4 ? reasons[r] : "")
      .Print();
  return connected ? 0 : 1;
}

ProbeCommand registration("rcon", "rcon ADDR:PORT PASSWORD|- COMMAND...  connect over rcon and send commands", Run);

}  // namespace
