// The user's mimeapps.list as the link registration rewrites it to make orv
// the handler of orv:// links. The input is the existing file.
//
// Checks: in every [Default Applications] group of the result, each line of
// the orv scheme's key names our desktop entry (desktop readers take the last
// of duplicate keys, so one foreign line left over would win), and there is at
// least one; every other line of the file is kept byte for byte and in order;
// a second rewrite changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzLines.h"
#include "core/UrlHandler.h"

namespace {

constexpr std::string_view kSection = "[Default Applications]";

std::string_view Trim(std::string_view s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

struct Parsed {
  std::vector<bool> handler;  // per line: a line of the orv key in a defaults group
  bool hasSection = false;
};

Parsed Parse(const std::vector<std::string_view>& lines) {
  Parsed p;
  bool inDefaults = false;
  for (std::string_view raw : lines) {
    const std::string_view t = Trim(raw);
    bool handler = false;
    if (!t.empty() && t[0] == '[') {
      inDefaults = t == kSection;
      p.hasSection = p.hasSection || inDefaults;
    } else if (inDefaults && !t.empty() && t[0] != '#') {
      const size_t eq = t.find('=');
      handler = eq != std::string_view::npos && Trim(t.substr(0, eq)) == kUrlSchemeMimeType;
    }
    p.handler.push_back(handler);
  }
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string in(reinterpret_cast<const char*>(data), size);
  const std::string out = MimeAppsWithUrlHandler(in);
  if (out.empty() || out.back() != '\n') std::abort();

  const std::vector<std::string_view> inLines = FuzzLines(in), outLines = FuzzLines(out);
  const Parsed before = Parse(inLines), after = Parse(outLines);
  int ours = 0;
  std::vector<std::string_view> keptOut;
  for (size_t i = 0; i < outLines.size(); ++i) {
    if (!after.handler[i]) {
      keptOut.push_back(outLines[i]);
      continue;
    }
    const std::string_view t = Trim(outLines[i]);
    if (Trim(t.substr(t.find('=') + 1)) != kUrlHandlerDesktopFile) std::abort();
    ++ours;
  }
  if (ours == 0) std::abort();

  std::vector<std::string_view> keptIn;
  for (size_t i = 0; i < inLines.size(); ++i)
    if (!before.handler[i]) keptIn.push_back(inLines[i]);
  // A file without the group gets it at the end, after a blank line when
  // its last line is not blank.
  if (!before.hasSection) {
    if (keptOut.empty() || Trim(keptOut.back()) != kSection) std::abort();
    keptOut.pop_back();
    if (keptOut.size() == keptIn.size() + 1 && Trim(keptOut.back()).empty()) keptOut.pop_back();
  }
  if (keptIn != keptOut) std::abort();
  if (MimeAppsWithUrlHandler(out) != out) std::abort();
  return 0;
}
