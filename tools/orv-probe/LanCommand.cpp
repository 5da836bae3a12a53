#include <cstdlib>
#include <string>

#include "ServerProbeSupport.h"
#include "common/Probe.h"
#include "core/Address.h"
#include "core/LanSearch.h"
#include "core/LanSearchState.h"
#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"

// orv-probe lan --from P --to Q [--target ADDR] [--local]: one LAN scan of
//   the ports P to Q, as the LAN dialog's OK starts it, and the merge four
//   seconds later; prints the servers found and a summary. The scan goes to
//   ADDR in place of the broadcast address (default 127.0.0.1; only
//   loopback addresses are taken); --local also scans this computer.
namespace {

int Run(const ProbeArgs& input) {
  ProbeArgs args = input;
  std::string from, to, target = "127.0.0.1";
  const bool haveFrom = TakeOption(args, "--from", from);
  const bool haveTo = TakeOption(args, "--to", to);
  TakeOption(args, "--target", target);
  const bool local = TakeFlag(args, "--local");
  uint32_t targetIp = 0;
  int port = 0;
  const bool targetOk = !NormalizeAddress(target, target.size(), &targetIp, &port, PortMode::Forbidden).empty() &&
                        (targetIp & 0xFF) == 127;
  if (!args.empty() || !haveFrom || !haveTo || !targetOk) {
    JsonLine().Str("error", "usage: lan --from P --to Q [--target 127.x.x.x] [--local]").Print();
    return 2;
  }

  ProbeHome home;
  if (!home.Ok()) {
    JsonLine().Str("error", "no scratch folder").Print();
    return 1;
  }
  CSettingsRecord settings;
  settings.m_AutoPing = 0;
  settings.m_LastFiles[0] = home.Path() + "/probe-list.cfg";
  settings.m_Lan_enable = 1;
  settings.m_Lan_manual = 1;
  settings.m_Lan_HL_mPortFrom = std::atoi(from.c_str());
  settings.m_Lan_HL_mPortTo = std::atoi(to.c_str());
  settings.m_Lan_Flags = local ? LanSearchState::kFlagScanLocal : 0;

  PollEventLoop loop;
  StderrPrompt prompt;
  ServerManagerView view;
  NoPingProgress progress;
  CServerTable table, lanTable;
  CServerManager::Services services{loop, SystemClock::Instance(), prompt, view, progress, table, 0, {}};
  services.lanTable = &lanTable;
  CServerManager manager(services, settings);
  manager.lanBroadcastAddr = targetIp;
  int sent = 0;
  manager.hooks.lanSend = [&](const std::string& bytes, const Endpoint& dest) {
    ++sent;
    return manager.LanSocket()->SendRequestBytes(bytes, dest);
  };
  CLanSearch lan(manager, settings, SystemClock::Instance());
  lan.ApplySettings();
  if (!manager.LanSocket()) {
    JsonLine().Str("error", "cannot open the LAN socket").Print();
    return 1;
  }
  bool merged = false;
  const int timer = loop.AddTimer(100, [&] { merged = merged || lan.Tick(); });
  loop.RunUntil([&] { return merged; }, CLanSearch::kAnswerTimeMs + 3000);
  loop.RemoveTimer(timer);

  for (ServerRecord* r : manager.Rows()) std::puts(RecordJson(*r, false).c_str());
  JsonLine().Int("sent", sent).Int("found", table.Count()).Bool("merged", merged).Print();
  return merged ? 0 : 3;
}

}  // namespace

static ProbeCommand reg("lan", "lan --from P --to Q [--target ADDR] [--local]  one LAN scan and merge", Run);
