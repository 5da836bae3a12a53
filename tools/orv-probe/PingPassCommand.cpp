#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ServerProbeSupport.h"
#include "common/Probe.h"
#include "core/Address.h"
#include "core/ServerListFile.h"
#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"

// orv-probe ping-pass [--sockets N] [--timeout MS] [--no-rules] [--players]
//   [--max-seconds S] [--summary-only] FILE
// Loads the addresses of FILE (one "a.b.c.d[:port]" a line; blank lines and
// "#" comments are skipped) into a server manager and runs one full pass as
// the program does: the progress dialog's nested loop with the 100-ms tick
// until the pump closes it. Prints each record, then the pass's figures.
namespace {

// The ping-progress dialog without a window: runs the loop with the tick
// until the pump ends it or the time bound is reached (then it is "Stop").
class HeadlessProgress final : public PingProgressRunner {
 public:
  HeadlessProgress(PollEventLoop& loop, int64_t maxMs) : m_loop(loop), m_maxMs(maxMs) {}
  std::function<void()> tick;
  bool boundHit = false;

  void RunModal(PingProgress&) override {
    m_ended = false;
    const int id = m_loop.AddTimer(100, [this] { tick(); });
    if (!m_loop.RunUntil([this] { return m_ended; }, m_maxMs)) boundHit = true;
    m_loop.RemoveTimer(id);
  }
  void End() override { m_ended = true; }

 private:
  PollEventLoop& m_loop;
  int64_t m_maxMs;
  bool m_ended = false;
};

struct Address {
  std::string text;
  uint32_t ip;
  int port;
};

// Bytes of a refused line that the error repeats.
constexpr size_t kEchoedBytes = 80;

bool ReadAddresses(const std::string& path, std::vector<Address>& out) {
  std::ifstream in(path);
  if (!in) {
    JsonLine().Str("error", "cannot read " + path).Print();
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    const size_t end = line.find_last_not_of(" \t");
    const std::string text = line.substr(start, end - start + 1);
    uint32_t ip = 0;
    int port = 0;
    const std::string normalized = NormalizeAddress(text, text.size(), &ip, &port, PortMode::Optional);
    if (normalized.empty() || port < 0 || port > 65535) {
      // A binary file is one long "line": only its start is echoed.
      const char* what = number == 1 && ServerListFile::StartsWithMagic(line)
                             ? "not an address: a server-list file"
                             : "not an address";
      JsonLine().Str("error", what).Int("line", number).Str("text", text.substr(0, kEchoedBytes)).Print();
      return false;
    }
    out.push_back({normalized, ip, port ? port : kDefaultGamePort});
  }
  return true;
}

int64_t CpuMicros() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000000LL + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
}

int Run(const ProbeArgs& input) {
  ProbeArgs args = input;
  std::string value;
  int sockets = 20, timeoutMs = 1000;
  double maxSeconds = 0;
  if (TakeOption(args, "--sockets", value)) sockets = std::atoi(value.c_str());
  if (TakeOption(args, "--timeout", value)) timeoutMs = std::atoi(value.c_str());
  if (TakeOption(args, "--max-seconds", value)) maxSeconds = std::atof(value.c_str());
  const bool noRules = TakeFlag(args, "--no-rules");
  const bool players = TakeFlag(args, "--players");
  const bool summaryOnly = TakeFlag(args, "--summary-only");
  if (args.size() != 1 || sockets < PingProgress::kSliderMin || sockets > PingProgress::kSliderMax ||
      timeoutMs < 1 || maxSeconds < 0) {
    JsonLine().Str("error", "usage: ping-pass [--sockets 5-61] [--timeout MS] FILE").Print();
    return 2;
  }
  std::vector<Address> addresses;
  if (!ReadAddresses(args[0], addresses)) return 1;

  ProbeHome home;
  if (!home.Ok()) {
    JsonLine().Str("error", "no scratch folder").Print();
    return 1;
  }
  CSettingsRecord settings;
  settings.m_PortAnz = sockets;
  settings.m_TimeoutAll = timeoutMs;
  settings.m_DontGetRules = noRules ? 1 : 0;
  settings.m_dontGetPlayers = players ? 0 : 1;
  settings.m_AutoPing = 0;
  // The manager saves its list file when it goes: into the scratch folder,
  // never over the user's list.
  settings.m_LastFiles[0] = home.Path() + "/probe-list.cfg";

  // Worst case: every server times out, one round per socket.
  const int64_t rounds = (static_cast<int64_t>(addresses.size()) + sockets - 2) / std::max(1, sockets - 1);
  const int64_t boundMs =
      maxSeconds > 0 ? static_cast<int64_t>(maxSeconds * 1000) : 10000 + rounds * (timeoutMs + 200) * 2;

  PollEventLoop loop;
  StderrPrompt prompt;
  ServerManagerView view;
  HeadlessProgress progress(loop, boundMs);
  CServerTable table;
  CServerManager manager(CServerManager::Services{loop, SystemClock::Instance(), prompt, view, progress, table, 0, {}},
                         settings);
  if (manager.QuitRequested()) {
    JsonLine().Str("error", "cannot open the query sockets").Print();
    return 1;
  }
  for (const Address& a : addresses) manager.AddServer(a.text, a.port, a.ip, true);

  auto pumping = [&] {
    const ServerManagerState s = manager.GetState();
    return s == PingingAll || s == WaitingPingEnd || s == PingingShown;
  };
  progress.tick = [&] {
    if (pumping()) manager.PingServers(false, std::nullopt);
  };

  const int64_t wallStart = SystemClock::Instance().MonotonicMs();
  const int64_t cpuStart = CpuMicros();
  manager.PingServers(false, std::nullopt);
  if (pumping()) {
    // Stopped at the bound: the queries in flight drain as after the Stop button.
    const int id = loop.AddTimer(100, progress.tick);
    loop.RunUntil([&] { return !pumping(); }, timeoutMs + 1000);
    loop.RemoveTimer(id);
  }
  const int64_t wallMs = SystemClock::Instance().MonotonicMs() - wallStart;
  const int64_t cpuUs = CpuMicros() - cpuStart;

  std::vector<uint32_t> pings;
  int answered = 0;
  for (ServerRecord* r : manager.Rows()) {
    if (!summaryOnly) std::puts(RecordJson(*r, false).c_str());
    if (r->status == ServerStatus::kAnswered) {
      ++answered;
      if (r->ping != kNoPing) pings.push_back(r->ping);
    }
  }
  std::sort(pings.begin(), pings.end());
  double mean = 0;
  for (uint32_t p : pings) mean += p;
  if (!pings.empty()) mean /= static_cast<double>(pings.size());
  const int requestsPerServer = 1 + (noRules ? 0 : 1) + (players ? 1 : 0);

  JsonLine summary;
  summary.Str("pass", progress.boundHit ? "stopped at the time bound" : "complete")
      .Int("servers", table.Count())
      .Int("sockets", sockets)
      .Int("inFlight", sockets - 1)
      .Int("wallMs", wallMs)
      .Int("pings", manager.PingsDone())
      .Int("timeouts", manager.Timeouts())
      .Int("answered", answered)
      .Int("requestsPerServer", requestsPerServer)
      .Num("cpuMs", cpuUs / 1000.0);
  if (!pings.empty())
    summary.Int("pingMin", pings.front())
        .Int("pingMedian", pings[pings.size() / 2])
        .Num("pingMean", mean)
        .Int("pingMax", pings.back());
  summary.Bool("ended", manager.GetState() == Ready);
  summary.Print();
  std::fflush(stdout);
  return progress.boundHit || manager.GetState() != Ready ? 3 : 0;
}

}  // namespace

static ProbeCommand reg("ping-pass",
                        "ping-pass [--sockets 5-61] [--timeout MS] [--no-rules] [--players] [--max-seconds S] "
                        "[--summary-only] FILE  one full ping pass over the addresses of FILE",
                        Run);
