#pragma once
// Text rules of the player database editor: typed names lists, typed keys,
// row order, the view filter, the find matcher and the statistics.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "players/WonIDEntry.h"

class CWonIDDatabase;

// A typed names list as the database stores it: ", a, b," or "," for none.
// Commas separate names (doubled ones too), "\," stays an escaped comma, any
// other backslash is dropped.
std::string NormalizeNamesList(std::string_view typed);

// A typed key: digits give a WonID (1-4294967295), else an address gives an
// IP key; anything else is invalid.
struct WonIDKeyField {
  bool valid = false;
  bool isIp = false;
  uint32_t key = 0;
};
WonIDKeyField ParseKeyField(std::string_view text);

// Editor columns.
namespace WonIDColumn {
enum : int { Key = 0, Group, Names, Comment, Created, LastEdit, Count };
}
// The text a column shows (key as "%u" or dotted, group name, names, comment, times).
std::string WonIDColumnText(const CWonIDDatabase& db, const WonIDEntry& e, int column);
// The text a row sorts by in a text column (key, group index, names, comment).
std::string WonIDSortText(const WonIDEntry& e, int column);
// Three-way order of two rows: times as numbers; otherwise the texts (group
// as its index), digit-only texts as numbers, others without case. Negated
// for descending order.
int CompareRows(const WonIDEntry& a, const WonIDEntry& b, int column, bool ascending);

// Which entries the editor lists.
struct WonIDViewFilter {
  bool hideNameless = false;
  bool bannedOnly = false;
  uint32_t groupMask = 0xFFFFFFFFu;

  bool Passes(const WonIDEntry& e) const;
  int ViewFlags() const { return (hideNameless ? 2 : 0) | (bannedOnly ? 4 : 0); }
  void ViewAll() { *this = {}; }
  // "Hide group autoadded": hides group 6 when shown, else shows every group.
  void ToggleAutoAdded();
  void ToggleNone() { groupMask ^= 1u; }
  bool NoneHidden() const { return !(groupMask & 1u); }
  bool AutoAddedHidden() const { return !(groupMask & (1u << 6)); }
};

// Find flags ("WonIDDB_FindFlags").
namespace WonIDFind {
inline constexpr int kCaseSensitive = 1;
inline constexpr int kSubstring = 2;
inline constexpr int kNames = 4;
inline constexpr int kComments = 8;
inline constexpr int kDown = 0x10;
inline constexpr int kDefault = 30;
}  // namespace WonIDFind

// Whether the entry matches a search: the comment contains (substring) or
// equals the text, or the names list contains the text (substring) or holds
// exactly that name.
bool FindMatches(const WonIDEntry& e, const std::string& text, int flags);
// The next matching row after `start` (-1: from row 0) in the find direction;
// -1 when the walk leaves the rows.
int FindNextRow(const std::vector<WonIDEntry*>& rows, int start, const std::string& text, int flags);

struct WonIDCounts {
  int total = 0, wonids = 0, ips = 0, banned = 0, bannedWonIDs = 0, bannedIps = 0;
};
struct WonIDStatistics {
  WonIDCounts all;
  std::array<WonIDCounts, kWonIDGroupCount> groups{};
};
WonIDStatistics CountStatistics(const CWonIDDatabase& db);
