#pragma once
// What the player database's targets share: checks on entries, and the scene
// of the file imports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzScratch.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "players/WonIDDatabase.h"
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

// A line import's input: the first byte picks the options (bits 0-1 the
// kinds: 1 WonIDs, 2 addresses, else both; bits 2-3 the rules; bit 4 banned;
// bits 5-7 the group), the rest is written to the file the import reads. The
// database already holds a WonID, an address and an entry of key 0.
struct FuzzImportScene {
  FuzzImportScene(const char* fileName, const uint8_t* data, size_t size)
      : kinds((data[0] & 3) == 1 ? WonIDKinds::kWonIDs : (data[0] & 3) == 2 ? WonIDKinds::kIps : WonIDKinds::kBoth),
        rules((data[0] >> 2) & 3),
        groupFlags(((data[0] >> 5) & 7) | ((data[0] & 0x10) ? 0x80 : 0)),
        path(FuzzScratchFolder() + "/" + fileName) {
    {
      std::ofstream f(path, std::ios::binary | std::ios::trunc);
      f.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    if (!ParseIpKey("127.0.0.2", &ip)) std::abort();
    db.CreateSightedEntry(12345, 1, "old")->comment = "keep";
    db.CreateSightedEntry(ip, WonIDFlag::kIp | 3, "host")->comment = "keep";
    zero = db.CreateSightedEntry(0, 2, "nobody");
    zero->comment = "keep";
  }
  // The flags a new entry of this kind gets.
  uint32_t NewFlags(bool isIp) const { return static_cast<uint32_t>(groupFlags) | (isIp ? WonIDFlag::kIp : 0); }

  const int kinds, rules, groupFlags;
  const std::string path;
  QuietPrompt prompt;
  FakeClock clock;
  MemoryClipboard clipboard;
  CWonIDDatabase db{{prompt, clock, clipboard}};
  uint32_t ip = 0;
  WonIDEntry* zero = nullptr;
};
