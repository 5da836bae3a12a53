#include "players/WonIDKeyText.h"

#include "base/StringTests.h"
#include "core/Address.h"

bool ParseWonIDNumber(std::string_view text, uint32_t* key) {
  if (text.empty() || !IsAllDigits(text)) return false;
  uint64_t value = 0;
  for (char c : text) {
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > 0xFFFFFFFFull) return false;
  }
  if (value == 0) return false;
  *key = static_cast<uint32_t>(value);
  return true;
}

bool ParseIpKey(std::string_view text, uint32_t* key) {
  uint32_t ip = 0;
  int port = 0;
  if (text.empty() || NormalizeAddress(text, text.size(), &ip, &port, PortMode::Optional).empty() || ip == 0)
    return false;
  *key = ip;
  return true;
}
