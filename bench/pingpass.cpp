// One full ping pass of orv (orv-probe ping-pass, the program's pump and
// pacing) against Debian's quakestat over the same loopback servers, run
// back to back in each iteration. The servers are one orv-bench-responder
// process answering for 5 000 addresses in 127.1.0.0/16 after a fixed delay.
// The reported time is orv's pass; counters give quakestat's time, the ratio
// and the CPU per datagram. bench/pingpass_vs_quakestat.sh prints a table.
#include <benchmark/benchmark.h>
#include "BuildPaths.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace {

constexpr int kDelayMs = 20;
constexpr int kMaxServers = 5000;
const char* kQuakestat = "/usr/bin/quakestat";

struct Child {
  pid_t pid = -1;
  int out = -1;
};

Child Spawn(std::vector<std::string> words) {
  Child c;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return c;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  if (posix_spawn(&c.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) c.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  c.out = pipeFds[0];
  return c;
}

// Reads the child's output until it closes (or `maxMs` passed), then reaps it.
struct Finished {
  std::string out;
  bool ok = false;
  double cpuMs = 0;
};
Finished Collect(Child c, int maxMs) {
  Finished f;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{c.out, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
      ::kill(c.pid, SIGKILL);
      break;
    }
    char buf[4096];
    const ssize_t n = ::read(c.out, buf, sizeof buf);
    if (n <= 0) break;
    f.out.append(buf, static_cast<size_t>(n));
  }
  ::close(c.out);
  int status = 0;
  rusage usage{};
  ::wait4(c.pid, &status, 0, &usage);
  f.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  f.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
            (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
  return f;
}

double Field(const std::string& text, const std::string& key) {
  const size_t at = text.rfind("\"" + key + "\":");
  return at == std::string::npos ? -1 : std::atof(text.c_str() + at + key.size() + 3);
}

// The responder lives for the whole program.
struct Servers {
  TempDir dir;
  Child responder;
  std::string error;
  Servers() {
    const std::string all = dir.Path() + "/all.txt";
    responder = Spawn({std::string(ORV_BINARY_DIR) + "/bench/orv-bench-responder", "--port", "0", "--count",
                       std::to_string(kMaxServers), "--delay-ms", std::to_string(kDelayMs), "--lifetime-s", "3600",
                       "--list", all});
    pollfd p{responder.out, POLLIN, 0};
    char buf[256];
    if (responder.pid < 0 || ::poll(&p, 1, 5000) <= 0 || ::read(responder.out, buf, sizeof buf) <= 0) {
      error = "the responder did not start";
      return;
    }
    std::ifstream in(all);
    std::string line;
    for (int n = 1; std::getline(in, line) && n <= kMaxServers; ++n)
      for (int count : {1000, 5000})
        if (n <= count) std::ofstream(List(count), std::ios::app) << line << '\n';
  }
  ~Servers() {
    if (responder.pid > 0) {
      ::kill(responder.pid, SIGTERM);
      Collect(responder, 2000);
    }
  }
  std::string List(int count) const { return dir.Path() + "/list" + std::to_string(count) + ".txt"; }
};

Servers& TheServers() {
  static Servers servers;
  return servers;
}

// Args: servers, sockets (socket 0 is kept for the selected server, so orv
// has sockets - 1 queries in flight and quakestat gets -maxsim sockets - 1).
// One request a server on both sides: info only.
void BM_PingPassVsQuakestat(benchmark::State& state) {
  Servers& servers = TheServers();
  if (!servers.error.empty()) {
    state.SkipWithError(servers.error.c_str());
    return;
  }
  if (::access(kQuakestat, X_OK) != 0) {
    state.SkipWithError("quakestat is not installed");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  const int sockets = static_cast<int>(state.range(1));
  const std::string list = servers.List(count);
  double orvMs = 0, orvCpu = 0, ping = 0, qsMs = 0, qsCpu = 0;
  for (auto _ : state) {
    Finished orv = Collect(Spawn({std::string(ORV_BINARY_DIR) + "/orv-probe", "ping-pass", "--sockets",
                                  std::to_string(sockets), "--no-rules", "--summary-only", list}),
                           120000);
    if (!orv.ok || Field(orv.out, "answered") != count) {
      state.SkipWithError("orv's pass did not get every answer");
      return;
    }
    orvMs = Field(orv.out, "wallMs");
    orvCpu = Field(orv.out, "cpuMs");
    ping = Field(orv.out, "pingMedian");
    state.SetIterationTime(orvMs / 1000.0);

    const auto start = std::chrono::steady_clock::now();
    Finished qs = Collect(Spawn({kQuakestat, "-maxsim", std::to_string(sockets - 1), "-timeout", "600", "-default",
                                 "hls", "-f", list}),
                          700000);
    qsMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    qsCpu = qs.cpuMs;
  }
  const double datagrams = 2.0 * count;  // a request and its answer per server
  state.counters["orv_ms"] = orvMs;
  state.counters["quakestat_ms"] = qsMs;
  state.counters["ratio"] = qsMs > 0 ? orvMs / qsMs : 0;
  state.counters["orv_cpu_us_per_dgram"] = orvCpu * 1000 / datagrams;
  state.counters["qs_cpu_us_per_dgram"] = qsCpu * 1000 / datagrams;
  state.counters["orv_ping_median_ms"] = ping;
  state.counters["delay_ms"] = kDelayMs;
}
BENCHMARK(BM_PingPassVsQuakestat)
    ->Args({1000, 20})
    ->Args({1000, 61})
    ->Args({5000, 20})
    ->Args({5000, 61})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
