#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ServerProbeSupport.h"
#include "common/Probe.h"
#include "core/Address.h"
#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"

// orv-probe master ADDR[:PORT] [--filter gamedir=X,map=Y,notfull,notempty,linux,secure]
//   [--timeout MS] [--max-seconds S]
// Fetches the whole list through the server manager's master socket (with the
// main tick's time-out step every 100 ms) and prints every address it got.
// The fetched servers are not pinged. Exits 4 when the master did not answer.
namespace {

bool ParseFilters(const std::string& text, MasterFilters& f, std::string& error) {
  f = MasterFilters{};
  f.notFull = false;
  f.gameDir.clear();
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t comma = text.find(',', pos);
    if (comma == std::string::npos) comma = text.size();
    const std::string item = text.substr(pos, comma - pos);
    pos = comma + 1;
    if (item.empty()) continue;
    const size_t eq = item.find('=');
    const std::string key = item.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
    if (key == "gamedir" && !value.empty()) f.gameDir = value;
    else if (key == "map" && !value.empty()) f.map = value;
    else if (item == "notfull") f.notFull = true;
    else if (item == "notempty") f.notEmpty = true;
    else if (item == "linux") f.linuxOnly = true;
    else if (item == "secure") f.secure = true;
    else {
      error = "unknown filter " + item;
      return false;
    }
    // The filter text is sent as "\key\value": a backslash or NUL would add keys.
    if (value.find_first_of(std::string("\\\0", 2)) != std::string::npos) {
      error = "a filter value must not hold a backslash";
      return false;
    }
  }
  return true;
}

int Run(const ProbeArgs& input) {
  ProbeArgs args = input;
  std::string value, error;
  MasterFilters filters;
  filters.notFull = false;
  filters.gameDir.clear();
  if (TakeOption(args, "--filter", value) && !ParseFilters(value, filters, error)) {
    JsonLine().Str("error", error).Print();
    return 2;
  }
  int timeoutMs = 700;
  double maxSeconds = 60;
  if (TakeOption(args, "--timeout", value)) timeoutMs = std::atoi(value.c_str());
  if (TakeOption(args, "--max-seconds", value)) maxSeconds = std::atof(value.c_str());
  uint32_t ip = 0;
  int port = 0;
  const std::string host =
      args.size() == 1 ? NormalizeAddress(args[0], args[0].size(), &ip, &port, PortMode::Optional) : std::string();
  if (host.empty() || port < 0 || port > 65535 || timeoutMs < 1 || maxSeconds <= 0) {
    JsonLine()
        .Str("error", "usage: master ADDR[:PORT] [--filter gamedir=X,map=Y,notfull,notempty,linux,secure]")
        .Print();
    return 2;
  }

  ProbeHome home;
  if (!home.Ok()) {
    JsonLine().Str("error", "no scratch folder").Print();
    return 1;
  }
  CSettingsRecord settings;
  settings.m_MasterManual = 1;  // this address, never a built-in master
  settings.m_MasterIP = host;
  settings.m_MasterPort = port ? port : 27010;
  settings.m_TimeoutListfetch = timeoutMs;
  settings.m_TimeoutTick = std::max(timeoutMs, 1500);
  settings.m_AutoPing = 0;
  // The manager saves its list file when it goes: into the scratch folder,
  // never over the user's list.
  settings.m_LastFiles[0] = home.Path() + "/probe-list.cfg";

  NoPingProgress noProgress;
  PollEventLoop loop;
  StderrPrompt prompt;
  ServerManagerView view;
  CServerTable table;
  CServerManager manager(
      CServerManager::Services{loop, SystemClock::Instance(), prompt, view, noProgress, table, 0, {}}, settings);
  if (manager.QuitRequested()) {
    JsonLine().Str("error", "cannot open the sockets").Print();
    return 1;
  }
  manager.hooks.masterFilters = [&] { return filters; };
  // A list without a sort order is not pinged when the fetch ends.
  manager.hooks.sortRows = [](std::vector<ServerRecord*>&) { return false; };

  const int64_t start = SystemClock::Instance().MonotonicMs();
  manager.FetchServerList();
  const int tick = loop.AddTimer(100, [&] {
    if (manager.GetState() == GettingList || manager.GetState() == StoppingList) manager.CheckMasterTimeouts();
  });
  const bool ended = loop.RunUntil([&] { return manager.GetState() == Ready; }, static_cast<int64_t>(maxSeconds * 1000));
  loop.RemoveTimer(tick);
  const int64_t wallMs = SystemClock::Instance().MonotonicMs() - start;

  bool timedOut = !ended;
  for (const std::string& text : prompt.shown) timedOut |= text == CMasterSocket::kTimeoutMessage;
  if (timedOut) {
    JsonLine()
        .Str("error", ended ? "the master server did not answer" : "the fetch did not end in time")
        .Int("received", manager.ReceivedCount())
        .Int("wallMs", wallMs)
        .Print();
    return 4;
  }
  for (ServerRecord* r : manager.Rows()) JsonLine().Str("address", r->addressText).Int("port", r->port).Print();
  JsonLine()
      .Int("received", manager.ReceivedCount())
      .Int("servers", table.Count())
      .Bool("complete", manager.Master().BatchKey() == 0)
      .Int("wallMs", wallMs)
      .Print();
  return 0;
}

}  // namespace

static ProbeCommand reg("master",
                        "master ADDR[:PORT] [--filter gamedir=X,map=Y,notfull,notempty,linux,secure] [--timeout MS] "
                        "[--max-seconds S]  fetch the server list from a master server",
                        Run);
