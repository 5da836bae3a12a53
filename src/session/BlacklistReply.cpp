#include "session/BlacklistReply.h"

#include <cstdio>

#include "platform/AtomicFile.h"
#include "session/IngameText.h"

namespace {

// The pieces of the line that are followed by "//".
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t sep = line.find("//"); sep != std::string::npos; sep = line.find("//", start)) {
    fields.push_back(line.substr(start, sep - start));
    start = sep + 2;
  }
  return fields;
}

}  // namespace

std::string FormatBlacklistText(const std::string& text, const std::vector<std::string>& names,
                                const std::vector<uint32_t>& ids, bool publicReply, const std::string& sayCommand) {
  const std::string prefix = publicReply ? "orv_say_wait;" + sayCommand + " [ORV] " : "echo \"[ORV] ";
  const std::string suffix = publicReply ? "\n" : "\"\n";
  std::vector<std::string> blocks(ids.size());
  for (const std::string& raw : SplitLinesLimited(text)) {
    const std::string line(TrimBothBlanks(raw));
    if (line.rfind("Note: Nicht registriert", 0) == 0)
      return prefix + "Invalid user/password. Pls see ORV ingame options 2!!!" + suffix;
    const std::vector<std::string> f = Fields(line);
    for (size_t g = 0; g + 4 <= f.size(); g += 4) {
      const uint32_t id = ToUnsigned(f[g + 1]);
      for (size_t p = 0; p < ids.size(); ++p) {
        if (ids[p] != id) continue;
        blocks[p] += prefix + "   " + ConsoleSafeText(f[g]) + " " + ConsoleSafeText(f[g + 2]) + " [" +
                     ConsoleSafeText(f[g + 3]) + "]" + suffix;
        break;
      }
    }
  }
  std::string out = prefix + "Online blacklist cheater lookup..." + suffix;
  int listed = 0;
  for (size_t p = 0; p < ids.size(); ++p) {
    if (blocks[p].empty()) continue;
    ++listed;
    const std::string name = p < names.size() ? ConsoleSafeText(names[p]) : std::string();
    out += prefix + "====== " + name + " (" + std::to_string(ids[p]) + ") ======" + suffix + blocks[p];
  }
  char count[96];
  std::snprintf(count, sizeof count, "%i players in blacklist (checked %i)", listed, static_cast<int>(ids.size()));
  return out + prefix + count + suffix;
}

std::string FormatBlacklistReply(const std::string& path, const std::vector<std::string>& names,
                                 const std::vector<uint32_t>& ids, bool publicReply, const std::string& sayCommand) {
  std::string text;
  if (!ReadWholeFile(path, text, nullptr, kBlacklistReplyMaxBytes)) return kBlacklistFailed;
  return FormatBlacklistText(text, names, ids, publicReply, sayCommand);
}
