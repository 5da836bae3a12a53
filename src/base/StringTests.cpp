#include "base/StringTests.h"

int IsAllDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return 0;
  return 1;
}

int PrefixDiffers(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix ? 0 : 1;
}
