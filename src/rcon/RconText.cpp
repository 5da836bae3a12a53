#include "rcon/RconText.h"

bool ReadMinutes(std::string_view t, uint32_t* minutes) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  if (t.empty() || t.size() > 9) return false;
  uint32_t v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint32_t>(c - '0');
  }
  *minutes = v;
  return true;
}

bool FitsInQuotes(std::string_view text) { return text.find_first_of("\"\r\n") == std::string_view::npos; }

std::string WithoutLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

bool IsCommandSafeText(std::string_view text) {
  for (unsigned char c : text)
    if (c == '"' || c < 0x20 || c == 0x7F) return false;
  return true;
}

bool IsChatSafeText(std::string_view text) { return IsCommandSafeText(text) && text.find(';') == std::string_view::npos; }
