#pragma once
// A text's lines, split at line feeds (without them); a last line feed ends
// the last line rather than starting an empty one.
#include <cstddef>
#include <string_view>
#include <vector>

inline std::vector<std::string_view> FuzzLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t from = 0; from < text.size();) {
    size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  return lines;
}
