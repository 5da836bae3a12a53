#pragma once
#include <optional>
#include <string>
#include <vector>

// The command waiting for the main tick: empty, "activate", or a server link
// ("[password@]host[:port]"). Set from the command line or by a second copy.
extern std::string g_pendingCommand;

// The link of an "-URL:" command line: the arguments after the program name,
// joined as one command line. Recognised only when it begins with exactly
// "-URL:"; an "orv://" scheme (any case) and one trailing "/" are removed.
std::optional<std::string> ParseUrlCommandLine(const std::vector<std::string>& args);
