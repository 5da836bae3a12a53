// orv:// links: the command line a browser or the desktop starts orv with,
// read as the program reads it (ParseUrlCommandLine), split at the last "@"
// as the main tick does (ReadPendingCommand) and its address read as the main
// window reads it (ParseServerAddress, with and without a host-name look-up).
// The line is "-URL:" and the link, or the bare link as the only argument (as
// a desktop opener hands it over). Checks that the command is only the link's
// own text, that a password IsSafeLinkPassword refuses never comes out, and
// that every address that comes out passes IsServerAddress.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PendingLinkCheck.h"
#include "base/AsciiCase.h"

using namespace pending_link_check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The arguments as the program gets them: a zero byte ends one.
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) args.emplace_back();
    else args.back() += static_cast<char>(data[i]);
  }
  std::string line;
  for (size_t i = 0; i < args.size(); ++i) line += (i ? " " : "") + args[i];
  const std::optional<std::string> command = ParseUrlCommandLine(args);
  if (!command) return 0;
  const bool bare = args.size() == 1 && StartsWithIgnoringAsciiCase(args[0], "orv://");
  Check(bare || line.rfind("-URL:", 0) == 0);
  // The command is the link's own text: what follows "-URL:" and the scheme,
  // less at most one closing "/".
  size_t start = bare ? 0 : 5;
  if (StartsWithIgnoringAsciiCase(std::string_view(line).substr(start), "orv://")) start += 6;
  Check(line.compare(start, command->size(), *command) == 0);
  const std::string rest = line.substr(std::min(line.size(), start + command->size()));
  Check(rest.empty() || rest == "/");
  CheckPendingCommand(*command);
  return 0;
}
