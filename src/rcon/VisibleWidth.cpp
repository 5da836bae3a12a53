#include "rcon/VisibleWidth.h"

namespace {
constexpr std::string_view kInvisibleTags[] = {
    "<GREEN>", "<GRAY>",     "<DRED>",  "<RED>",   "<BLUE>",  "<YELLOW>",    "<DBLUE>",   "<PINK>",
    "<ORANGE>", "<BLACK>",   "<DEFCOLOR>", "<BOLD>", "<PLAIN>", "<UNDERLINE>", "<REVERSE>", "<COLOR>",
};

void RemoveAll(std::string& text, std::string_view tag) {
  for (size_t pos = text.find(tag); pos != std::string::npos; pos = text.find(tag, pos)) text.erase(pos, tag.size());
}
}  // namespace

int VisibleTextLength(std::string_view text) {
  std::string rest(text);
  for (std::string_view tag : kInvisibleTags) RemoveAll(rest, tag);
  for (size_t pos = rest.find("<COLOR="); pos != std::string::npos; pos = rest.find("<COLOR=", pos)) {
    const size_t close = rest.find('>', pos);
    if (close == std::string::npos) break;
    rest.erase(pos, close + 1 - pos);
  }
  return static_cast<int>(rest.size());
}

std::string PadToVisibleWidth(std::string_view text, int width) {
  const int visible = VisibleTextLength(text);
  if (visible > width) return width <= 0 ? std::string() : std::string(text.substr(0, static_cast<size_t>(width)));
  std::string out(text);
  out.append(static_cast<size_t>(width - visible), ' ');
  return out;
}
