#include "players/WonIDKeyText.h"

#include "base/StringTests.h"
#include "core/Address.h"

bool ParseWonIDDigits(std::string_view text, uint32_t* value) {
  if (text.empty() || !IsAllDigits(text)) return false;
  uint64_t v = 0;
  for (char c : text) {
    v = v * 10 + static_cast<uint64_t>(c - '0');
    if (v > 0xFFFFFFFFull) return false;
  }
  *value = static_cast<uint32_t>(v);
  return true;
}

bool ParseWonIDNumber(std::string_view text, uint32_t* key) {
  uint32_t value = 0;
  if (!ParseWonIDDigits(text, &value) || value == 0) return false;
  *key = value;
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
