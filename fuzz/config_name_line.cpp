// The game's config file as the game start-up rewrites its name line with
// the player's chosen name. The input's first line is the name, the rest the
// config file.
//
// Checks: the name line is refused exactly when the name holds a double
// quote or a control byte (or is too long for the line), so the name cannot
// end its quotes or add a command line; otherwise it goes in unchanged; the
// result holds the name line, every line of the config that is no name line is
// kept byte for byte and in order, and a second rewrite changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzLines.h"
#include "session/GameStartup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t lf = input.find('\n');
  const std::string name(input.substr(0, lf));
  const std::string content(lf == std::string_view::npos ? std::string_view() : input.substr(lf + 1));

  bool bad = name.size() >= 503;  // "name \"" + name + "\"\n" read whole in 510 characters
  for (unsigned char c : name) bad = bad || c < 0x20 || c == 0x7F || c == '"';
  const std::string nameLine = PlayerNameLine(name);
  if (nameLine.empty() != bad) std::abort();
  if (bad) return 0;
  if (nameLine != "name \"" + name + "\"\n") std::abort();

  const std::string out = ReplaceNameLine(content, nameLine);
  if (out.find(nameLine) == std::string::npos) std::abort();
  if (ReplaceNameLine(out, nameLine) != out) std::abort();
  // Lines that cannot be taken for a name line come through unchanged, in order.
  const std::vector<std::string_view> outLines = FuzzLines(out);
  size_t next = 0;
  for (std::string_view line : FuzzLines(content)) {
    if (line.find("name \"") != std::string_view::npos) continue;
    while (next < outLines.size() && outLines[next] != line) ++next;
    if (next == outLines.size()) std::abort();
    ++next;
  }
  return 0;
}
