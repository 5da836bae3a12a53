#pragma once
// Checks on player database entries that several targets share.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "players/WonIDEntry.h"
#include "players/WonIDKeyText.h"

// The number of names a stored names list (", a, b\,c,") holds as the
// database's readers split it: at every comma that no backslash escapes.
inline size_t FuzzNamesInList(std::string_view list) {
  size_t commas = 0;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == ',' && (i == 0 || list[i - 1] != '\\')) ++commas;
  return commas > 0 ? commas - 1 : 0;
}

// A key a reader may store: never 0, and an address key reads back as itself.
inline bool FuzzKeyIsValid(const WonIDEntry& e) {
  if (e.key == 0) return false;
  if (!e.IsIp()) return true;
  uint32_t again = 0;
  return ParseIpKey(FormatIPv4(e.key), &again) && again == e.key;
}
