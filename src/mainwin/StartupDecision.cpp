#include "mainwin/StartupDecision.h"

#include "mainwin/PendingCommand.h"
#include "platform/Prompt.h"

StartupResult DecideStartup(const std::vector<std::string>& args, const StartupEnvironment& env) {
  // The starting copy is one of the running ones: a second match means
  // another copy runs.
  const bool otherRunning = env.findOrvProcess && env.findOrvProcess(2) != 0;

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

  // Bounded: no machine runs thousands of copies.
  for (int n = 1; n <= 1000; ++n) {
    const int pid = env.findOrvProcess(n);
    if (pid == 0) break;
    if (pid == env.ownPid) continue;
    if (env.handOver(pid, g_pendingCommand)) return StartupResult::HandedOver;
  }
  return StartupResult::RunNormally;
}
