#pragma once
#include <functional>
#include <string>
#include <vector>

class Prompt;

// What the start-up decision needs from the outside world.
struct StartupEnvironment {
  // Process id of the n-th running orv (n counted from 1), or 0.
  std::function<int(int n)> findOrvProcess;
  // Whether the live copy `pid` has its hand-over socket in this start's
  // runtime folder; a copy without one (another desktop session or data
  // folder, or one still starting) can never take a hand-over and does not
  // count as running. Unset: every copy counts.
  std::function<bool(int pid)> hasHandOverSocket;
  // Hands `command` to the copy with that process id; false when it has no
  // main window (no listening socket) or did not answer.
  std::function<bool(int pid, const std::string& command)> handOver;
  // "orv" section of orv.ini.
  std::function<int(const std::string& key, int def)> readSettingInt;
  std::function<void(const std::string& key, int value)> writeSettingInt;
  Prompt* prompt = nullptr;
  int ownPid = 0;
};

enum class StartupResult { RunNormally, HandedOver };

inline constexpr const char* kOnlyOneInstanceMessage =
    "There is already an Instance of ORV running.\r\nCurrently there is only one Instance of orv allowed. You can "
    "change this behavior in the extended options dialog.";

// Reads the command line into g_pendingCommand and decides whether this copy
// runs or hands its command to a running copy.
StartupResult DecideStartup(const std::vector<std::string>& args, const StartupEnvironment& env);
