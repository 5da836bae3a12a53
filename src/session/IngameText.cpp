#include "session/IngameText.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::string ConsoleSafeText(std::string_view value) {
  std::string out(value);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"') c = '\'';
    else if (c == ';') c = ',';
    else if (u < 0x20 || u == 0x7F) c = ' ';
  }
  return out;
}

std::vector<std::string> SplitLinesLimited(std::string_view text, size_t maxLine) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    end = end == std::string_view::npos ? text.size() : end + 1;
    if (end - pos > maxLine) end = pos + maxLine;
    lines.emplace_back(text.substr(pos, end - pos));
    pos = end;
  }
  return lines;
}

std::string_view TrimRightBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view TrimBothBlanks(std::string_view text) {
  text = TrimRightBlanks(text);
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

uint32_t ToUnsigned(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + uint32_t(text[i] - '0');
  return negative ? 0u - value : value;
}
