#include "mainwin/StartupDecision.h"

#include "mainwin/PendingCommand.h"
#include "platform/Prompt.h"

namespace {

// The other copies that could take a hand-over, in process order. Bounded:
// no machine runs thousands of copies.
std::vector<int> OtherCopies(const StartupEnvironment& env) {
  std::vector<int> copies;
  if (!env.findOrvProcess) return copies;
  for (int n = 1; n <= 1000; ++n) {
    const int pid = env.findOrvProcess(n);
    if (pid == 0) break;
    if (pid == env.ownPid) continue;
    if (env.hasHandOverSocket && !env.hasHandOverSocket(pid)) continue;
    copies.push_back(pid);
  }
  return copies;
}

}  // namespace

StartupResult DecideStartup(const std::vector<std::string>& args, const StartupEnvironment& env) {
  const std::vector<int> others = OtherCopies(env);
  const bool otherRunning = !others.empty();

  bool haveLink = false;
  if (auto link = ParseUrlCommandLine(args)) {
    g_pendingCommand = *link;
    haveLink = true;
  }
  if (!otherRunning) return StartupResult::RunNormally;

  if (!haveLink) {
    if (env.readSettingInt("OnlyOneInstance", 0) == 0) return StartupResult::RunNormally;
    const int dontViewAgain = env.readSettingInt("dont_view_again", 0);
    if (!(dontViewAgain & 1) && env.prompt)
      env.prompt->Message(kOnlyOneInstanceMessage, "Error", PromptIcon::Error);
    env.writeSettingInt("dont_view_again", dontViewAgain | 1);
    g_pendingCommand = "activate";
  }

  for (const int pid : others)
    if (env.handOver(pid, g_pendingCommand)) return StartupResult::HandedOver;
  return StartupResult::RunNormally;
}
