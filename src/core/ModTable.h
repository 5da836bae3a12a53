#pragma once
#include <string>
#include <string_view>
#include <vector>

// Known Half-Life mod directories with their descriptions: the built-in ones,
// then the user's own (loaded from the settings). Look-ups ignore ASCII case.
struct ModEntry {
  std::string dir;
  std::string description;
};

class ModTable {
 public:
  static constexpr int kBuiltInCount = 69;
  static constexpr int kMaxEntries = 99;

  ModTable();  // the built-in entries

  int Count() const { return static_cast<int>(m_entries.size()); }
  const ModEntry& At(int index) const { return m_entries.at(static_cast<size_t>(index)); }
  const std::string& Dir(int index) const { return At(index).dir; }
  const std::string& Description(int index) const { return At(index).description; }

  // Index of `dir`, or -1.
  int Find(std::string_view dir) const;
  // 0 for an empty dir, -1 when the table is full, the existing index when the
  // dir is known (its description stays), else the index of the new entry.
  int Add(std::string_view dir, std::string_view description);
  // Drops the user's mods, keeping the built-in entries.
  void ResetToBuiltIns();

 private:
  std::vector<ModEntry> m_entries;
};

// Which program and working folder start the game for one mod.
struct ModLaunchEntry {
  std::string dir;   // working folder
  std::string path;  // game program
  std::string mod;   // mod directory the entry is for
};

class ModLaunchList {
 public:
  static constexpr int kMaxEntries = 100;

  int Count() const { return static_cast<int>(m_entries.size()); }
  const ModLaunchEntry& At(int index) const { return m_entries.at(static_cast<size_t>(index)); }
  ModLaunchEntry& At(int index) { return m_entries.at(static_cast<size_t>(index)); }
  // false when the list is full.
  bool Append(ModLaunchEntry entry);
  void Remove(int index);
  void Clear() { m_entries.clear(); }

  // Index of the first entry for `mod` (ASCII case ignored), copying its path
  // and folder out; -1 (outputs untouched) when there is none.
  int Find(std::string_view mod, std::string* path, std::string* dir) const;

 private:
  std::vector<ModLaunchEntry> m_entries;
};

// Equal without regard to ASCII case; other bytes (UTF-8 sequences) must match exactly.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
