#pragma once
// The key table of section "orv": one row per key bound to a member of
// CSettingsRecord. Construction, Load, Save and the defaults test walk it.
#include <span>
#include <string>

class CSettingsRecord;

enum class SettingKind {
  Int,          // "%i"
  Text,         // string read through a buffer of `size` bytes
  EscapedText,  // Text whose line breaks are stored as the four characters \r\n
  List,         // string list of `size` elements: name00, name01, ...
  Numbers,      // "%i," number list of `size` integers
};

enum SettingFlags : int {
  kKeyNoSave = 1,   // loaded, never written
  kKeyNoLoad = 2,   // written, never loaded (starts at its default on every run)
  kKeyWhole = 4,    // read whole: the user's data is never cut
  kKeyLast = 8,     // written after everything else
  kKeyDynamic = 16,  // default computed at construction (this computer's address, the master)
  kKeySkipEmpty = 32  // not written while empty
};

struct SettingKey {
  const char* name;
  SettingKind kind;
  int size;  // Text: buffer bytes; List and Numbers: element count
  int flags;
  int intDefault;
  const char* textDefault;
  const int* numbersDefault;  // `size` numbers
  void* (*member)(CSettingsRecord&);

  int& Int(CSettingsRecord& r) const { return *static_cast<int*>(member(r)); }
  std::string& Text(CSettingsRecord& r) const { return *static_cast<std::string*>(member(r)); }
  std::string* List(CSettingsRecord& r) const { return static_cast<std::string*>(member(r)); }
  int* Numbers(CSettingsRecord& r) const { return static_cast<int*>(member(r)); }
};

std::span<const SettingKey> SettingsKeyTable();
const SettingKey* FindSettingKey(const std::string& name);
