#include "session/OptionsWindowLogic.h"

#include <cctype>
#include <cstdio>

int OptionsPageForStart(int startPage) {
  if (startPage == 1 || startPage == 3) return kOptGames;
  if (startPage > 4) return kOptTools;
  return kOptGeneral;
}

std::optional<int> ApplyOptionsPages(const std::function<int(int page)>& apply) {
  for (int page : kOptionsApplyOrder)
    if (apply(page) == 0) return page;
  return std::nullopt;
}

RangedNumber CheckRangedNumber(std::string_view text, int low, int high) {
  char message[96];
  std::snprintf(message, sizeof message, "Please enter an integer between %d and %d.", low, high);
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  size_t end = text.size();
  while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  std::string_view t = text.substr(i, end - i);
  bool negative = false;
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  if (t.empty() || t.size() > 10) return {0, message};
  long long v = 0;
  for (char c : t) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return {0, message};
    v = v * 10 + (c - '0');
  }
  if (negative) v = -v;
  if (v < low || v > high) return {0, message};
  return {static_cast<int>(v), {}};
}
