#include "rcon/RconText.h"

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
