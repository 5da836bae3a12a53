#pragma once
#include <string>
#include <string_view>

// Known Half-Life mod directories with their descriptions: the built-in ones,
// then the user's own (loaded from the settings). Look-ups ignore ASCII case.
// Plain arrays and a count, as the settings record stores and walks them.
struct ModTable {
  static constexpr int kSize = 100;
  static constexpr int kBuiltInCount = 69;
  static constexpr int kMaxEntries = 99;  // the table never holds more

  std::string dirs[kSize];
  std::string descriptions[kSize];
  int count = 0;

  ModTable() { ResetToBuiltIns(); }

  // Index of `dir`, or -1.
  int Find(std::string_view dir) const;
  // 0 for an empty dir, -1 when the table is full, the existing index when the
  // dir is known (its description stays), else the index of the new entry.
  int Add(std::string_view dir, std::string_view description);
  // Back to the built-in entries only.
  void ResetToBuiltIns();
};

// Which program and working folder start the game for one mod; stored as
// "G_Dir%02i", "G_Path%02i", "G_Mod%02i".
struct ModLaunchEntry {
  std::string Dir;   // working folder
  std::string Path;  // game program
  std::string Mod;   // mod directory the entry is for
};
inline constexpr int kModLaunchSlots = 100;

// Index of the first of `count` entries for `mod` (ASCII case ignored), copying
// its Path and Dir out; -1 (outputs untouched) when there is none.
int FindModLaunchEntry(const ModLaunchEntry* entries, int count, std::string_view mod, std::string* path,
                       std::string* dir);

