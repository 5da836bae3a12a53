#include "players/WonIDEditorText.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "base/AsciiCase.h"
#include "core/ServerPlayerTable.h"
#include "players/WonIDDatabase.h"
#include "players/WonIDKeyText.h"

std::string NormalizeNamesList(std::string_view typed) {
  size_t i = 0;
  while (i < typed.size() && (typed[i] == ',' || typed[i] == ' ')) ++i;
  std::string out;
  while (i < typed.size()) {
    const char c = typed[i];
    if (c == ',') {
      out += ", ";
      while (i < typed.size() && (typed[i] == ',' || typed[i] == ' ')) ++i;
      continue;
    }
    if (c == '\\') {
      if (i + 1 < typed.size() && typed[i + 1] == ',') {
        out += "\\,";
        i += 2;
      } else {
        ++i;
      }
      continue;
    }
    out += c;
    ++i;
  }
  for (size_t p; (p = out.find(" ,")) != std::string::npos;) out.replace(p, 2, ",");
  // A cut trailing "\," would leave a lone backslash: cut it with the comma.
  while (!out.empty() && (out.back() == ' ' || out.back() == ',' || out.back() == '\\')) out.pop_back();
  const std::string_view trimmed = TrimBlanks(out);
  return trimmed.empty() ? std::string(",") : ", " + std::string(trimmed) + ",";
}

WonIDKeyField ParseKeyField(std::string_view text) {
  text = TrimBlanks(text);
  WonIDKeyField k;
  if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    k.valid = ParseWonIDNumber(text, &k.key);
    return k;
  }
  k.valid = ParseIpKey(text, &k.key);
  k.isIp = k.valid;
  return k;
}

std::string WonIDColumnText(const CWonIDDatabase& db, const WonIDEntry& e, int column) {
  switch (column) {
    case WonIDColumn::Key: return FormatWonIDKey(e.key, e.IsIp());
    case WonIDColumn::Group: return db.Groups()[e.Group()].name;
    case WonIDColumn::Names: return GetNamesDisplayText(e.names);
    case WonIDColumn::Comment: return e.comment;
    case WonIDColumn::Created: return FormatTimestamp(e.created);
    case WonIDColumn::LastEdit: return FormatTimestamp(e.lastEdit);
    default: return {};
  }
}

namespace {

// The sort text of a row without building a string (a sort of 100 000 rows
// asks for it some three million times); a number is written into `buf`.
std::string_view SortTextView(const WonIDEntry& e, int column, std::array<char, 20>& buf) {
  char* const first = buf.data();
  char* const last = buf.data() + buf.size();
  switch (column) {
    case WonIDColumn::Key: {
      if (!e.IsIp()) return {first, static_cast<size_t>(std::to_chars(first, last, e.key).ptr - first)};
      char* at = first;
      for (int shift = 0; shift < 32; shift += 8) {  // first octet in the low byte
        if (shift) *at++ = '.';
        at = std::to_chars(at, last, (e.key >> shift) & 0xFF).ptr;
      }
      return {first, static_cast<size_t>(at - first)};
    }
    case WonIDColumn::Group: return {first, static_cast<size_t>(std::to_chars(first, last, e.Group()).ptr - first)};
    case WonIDColumn::Names: return NamesDisplayView(e.names);
    case WonIDColumn::Comment: return e.comment;
    default: return {};
  }
}

}  // namespace

std::string WonIDSortText(const WonIDEntry& e, int column) {
  std::array<char, 20> buf;
  return std::string(SortTextView(e, column, buf));
}

int CompareRows(const WonIDEntry& a, const WonIDEntry& b, int column, bool ascending) {
  int r;
  if (column == WonIDColumn::Created || column == WonIDColumn::LastEdit) {
    const uint32_t x = column == WonIDColumn::Created ? a.created : a.lastEdit;
    const uint32_t y = column == WonIDColumn::Created ? b.created : b.lastEdit;
    r = x < y ? -1 : x > y ? 1 : 0;
  } else if (column == WonIDColumn::Group) {
    r = a.Group() < b.Group() ? -1 : a.Group() > b.Group() ? 1 : 0;
  } else if (column == WonIDColumn::Key && !a.IsIp() && !b.IsIp()) {
    r = a.key < b.key ? -1 : a.key > b.key ? 1 : 0;  // two WonID texts: digits, compared as numbers
  } else {
    // Digit-only texts compare as numbers (never cut to 32 bits), the rest
    // without case: the list rule every player list uses.
    std::array<char, 20> x, y;
    r = CompareListTexts(SortTextView(a, column, x), SortTextView(b, column, y));
  }
  return ascending ? r : -r;
}

bool WonIDViewFilter::Passes(const WonIDEntry& e) const {
  if (!(groupMask & (1u << e.Group()))) return false;
  if (hideNameless && e.names == ",") return false;
  return !bannedOnly || e.IsBanned();
}

void WonIDViewFilter::ToggleAutoAdded() {
  if (groupMask & (1u << 6))
    groupMask &= ~(1u << 6);
  else
    groupMask = 0xFFFFFFFFu;
}

bool FindMatches(const WonIDEntry& e, const std::string& text, int flags) {
  const bool exactCase = flags & WonIDFind::kCaseSensitive;
  const bool substring = flags & WonIDFind::kSubstring;
  const std::string needle = exactCase ? text : AsciiLower(text);
  if (flags & WonIDFind::kComments) {
    const std::string comment = exactCase ? e.comment : AsciiLower(e.comment);
    if (substring ? comment.find(needle) != std::string::npos : comment == needle) return true;
  }
  if (flags & WonIDFind::kNames) {
    const std::string names = exactCase ? e.names : AsciiLower(e.names);
    if (substring) return names.find(needle) != std::string::npos;
    return ListHoldsName(names, EscapeListName(needle));
  }
  return false;
}

int FindNextRow(const std::vector<WonIDEntry*>& rows, int start, const std::string& text, int flags) {
  const int step = (flags & WonIDFind::kDown) ? 1 : -1;
  int row = start < 0 ? 0 : start;
  for (;;) {
    row += step;
    if (row < 0 || row >= static_cast<int>(rows.size()) || !rows[row]) return -1;
    if (FindMatches(*rows[row], text, flags)) return row;
  }
}

WonIDStatistics CountStatistics(const CWonIDDatabase& db) {
  WonIDStatistics s;
  db.ForEachEntry([&](WonIDEntry& e) {
    for (WonIDCounts* c : {&s.all, &s.groups[e.Group()]}) {
      ++c->total;
      ++(e.IsIp() ? c->ips : c->wonids);
      if (e.IsBanned()) {
        ++c->banned;
        ++(e.IsIp() ? c->bannedIps : c->bannedWonIDs);
      }
    }
  });
  return s;
}
