#pragma once
#include <optional>
#include <string>
#include <vector>

// The command waiting for the main tick: empty, "activate", or a server link
// ("[password@]host[:port]"). Set from the command line or by a second copy.
extern std::string g_pendingCommand;

// The link of an "-URL:" command line: the arguments after the program name,
// joined as one command line. Recognised only when it begins with exactly
// "-URL:", or when the only argument begins with "orv://" (any case); the
// "orv://" scheme (any case) and one trailing "/" are removed.
std::optional<std::string> ParseUrlCommandLine(const std::vector<std::string>& args);

// What the tick does with a pending command: only raise the window
// ("activate"), refuse the link (a password with a quote, a line break or
// another control character must not reach the game's command line or the
// list file), or open `address` with `password`. The command is split at
// its last "@": password before it, address after it.
struct PendingLink {
  enum Kind { Activate, Refused, Open };
  Kind kind = Open;
  std::string address, password;  // both empty when refused
};
PendingLink ReadPendingCommand(const std::string& command);
