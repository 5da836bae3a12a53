#include "core/ServerPlayerTable.h"

#include <algorithm>

#include "base/AsciiCase.h"
#include "core/Address.h"
#include "core/PlayerDirectory.h"

ServerPlayerTable* g_serverPlayerTable = nullptr;

ProgramPlayerTable::ProgramPlayerTable() { g_serverPlayerTable = new ServerPlayerTable; }

ProgramPlayerTable::~ProgramPlayerTable() {
  delete g_serverPlayerTable;
  g_serverPlayerTable = nullptr;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view DropLeadingBlanks(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

// Table column shown by players-list column `column`; -1 for the two
// database columns and anything unknown.
int TableColumnOf(int column) {
  static constexpr int kMap[kPlayerListColumns] = {0, 1, 2, 3, 4, -1, -1, PlayerColumn::UserId,
                                                   PlayerColumn::Ip, PlayerColumn::ValueA, PlayerColumn::ValueB};
  return column >= 0 && column < kPlayerListColumns ? kMap[column] : -1;
}

}  // namespace

uint32_t PackPlayerItem(uint32_t state, int tableRow, std::string_view teamText) {
  // The team number as an unsigned 16-bit value: the standard conversion, cut.
  std::string_view t = DropLeadingBlanks(teamText);
  bool negative = false;
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  uint32_t team = 0;
  for (char c : t) {
    if (!IsDigit(c)) break;
    team = team * 10 + static_cast<uint32_t>(c - '0');  // wraps like the 32-bit original
  }
  if (negative) team = 0u - team;
  uint32_t item = team & PlayerItem::kTeamMask;
  if (state & PlayerRowState::kFragsDown) item |= PlayerItem::kFragsDown;
  if (state & PlayerRowState::kFragsUp) item |= PlayerItem::kFragsUp;
  if (state & PlayerRowState::kFromPlugin) item |= PlayerItem::kFromPlugin;
  item |= ((state & PlayerRowState::kAgeMask) >> 4) << PlayerItem::kAgeShift;
  item |= static_cast<uint32_t>(tableRow & 0xFF) << PlayerItem::kRowShift;
  return item;
}

std::optional<uint32_t> ParseWonIdText(std::string_view text) {
  std::string_view t = DropLeadingBlanks(text);
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  if (t.empty() || !IsDigit(t[0])) return std::nullopt;  // also every negative text
  uint64_t value = 0;
  for (char c : t) {
    if (!IsDigit(c)) break;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  if (value == 0 || value == 0xFFFFFFFFull) return std::nullopt;
  return static_cast<uint32_t>(value);
}

std::optional<uint32_t> ParsePlayerAddress(std::string_view text) {
  std::string_view host = text.substr(0, text.find(':'));
  if (host.empty() || host.size() > 15) return std::nullopt;
  // The shared address rules want more than seven characters (made for server
  // entries); a player's address may be as short as 1.2.3.4, so the check
  // runs with an explicit port that lifts every address over that minimum.
  std::string probe(host);
  probe += ":27015";
  uint32_t ip = 0;
  if (!ParseAddressPort(probe.c_str(), &ip, nullptr, nullptr)) return std::nullopt;
  return ip;
}

ServerPlayerTable::~ServerPlayerTable() { AttachDatabase(nullptr); }

int ServerPlayerTable::FindRow(std::string_view name) const {
  if (name.empty()) return -1;
  for (int row = 0; row < kRows; ++row)
    if (texts[row][PlayerColumn::Name] == name) return row;
  return -1;
}

void ServerPlayerTable::ClearRow(int row) {
  for (std::string& t : texts[row]) t.clear();
  wonIdEntry[row] = nullptr;
  ipEntry[row] = nullptr;
}

void ServerPlayerTable::Clear() {
  for (int row = 0; row < kRows; ++row) ClearRow(row);
}

const WonIDEntry* ServerPlayerTable::DatabaseEntry(int row) const {
  if (row < 0 || row >= kRows) return nullptr;
  return wonIdEntry[row] ? wonIdEntry[row] : ipEntry[row];
}

std::string ServerPlayerTable::ListText(uint32_t item, int column) const {
  if (column > PlayerColumn::Time && !showIdentities) return {};
  return RowText(PlayerItemRow(item), column);
}

std::string ServerPlayerTable::RowText(int row, int column) const {
  if (row < 0 || row >= kRows) return {};
  if (column == 5 || column == 6) {
    const WonIDEntry* e = DatabaseEntry(row);
    if (!e || !m_database) return {};
    return column == 5 ? m_database->PlayerNamesText(*e) : m_database->PlayerComment(*e);
  }
  const int tableColumn = TableColumnOf(column);
  return tableColumn >= 0 ? texts[row][tableColumn] : std::string();
}

void ServerPlayerTable::AttachDatabase(PlayerDirectory* database) {
  if (m_database && m_listener >= 0) m_database->RemoveLinkListener(m_listener);
  m_listener = -1;
  m_database = database;
  if (!m_database) {
    // Without the database no link may stay.
    std::fill(std::begin(wonIdEntry), std::end(wonIdEntry), nullptr);
    std::fill(std::begin(ipEntry), std::end(ipEntry), nullptr);
    return;
  }
  m_listener = m_database->AddLinkListener([this](const WonIDEntry* deleted) {
    if (deleted) {
      // The entry has already left the database: a look-up finds a duplicate or nothing.
      for (int row = 0; row < kRows; ++row) {
        if (wonIdEntry[row] == deleted) {
          const auto key = ParseWonIdText(texts[row][PlayerColumn::WonID]);
          wonIdEntry[row] = key ? m_database->FindPlayerEntry(*key, 0) : nullptr;
        }
        if (ipEntry[row] == deleted) {
          const auto key = ParsePlayerAddress(texts[row][PlayerColumn::Ip]);
          ipEntry[row] = key ? m_database->FindPlayerEntry(*key, 1) : nullptr;
        }
      }
    } else {
      RelinkEntries();
    }
    if (onLinksChanged) onLinksChanged();
  });
  RelinkEntries();
}

void ServerPlayerTable::RelinkEntries() {
  for (int row = 0; row < kRows; ++row) {
    wonIdEntry[row] = nullptr;
    ipEntry[row] = nullptr;
    if (!m_database || IsFree(row)) continue;
    if (const auto key = ParseWonIdText(texts[row][PlayerColumn::WonID])) wonIdEntry[row] = m_database->FindPlayerEntry(*key, 0);
    if (const auto key = ParsePlayerAddress(texts[row][PlayerColumn::Ip])) ipEntry[row] = m_database->FindPlayerEntry(*key, 1);
  }
}

int CompareListTexts(std::string_view a, std::string_view b) {
  a = DropLeadingBlanks(a);
  b = DropLeadingBlanks(b);
  auto digitsOnly = [](std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit); };
  if (digitsOnly(a) && digitsOnly(b)) {
    // As numbers of any length: without leading zeros, the longer is larger.
    auto strip = [](std::string_view s) {
      size_t i = 0;
      while (i + 1 < s.size() && s[i] == '0') ++i;
      return s.substr(i);
    };
    a = strip(a);
    b = strip(b);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  return CompareIgnoringAsciiCase(a, b);
}

int ComparePlayerRows(const ServerPlayerTable& table, uint32_t itemA, uint32_t itemB, int column, bool ascending) {
  const int result =
      CompareListTexts(table.RowText(PlayerItemRow(itemA), column), table.RowText(PlayerItemRow(itemB), column));
  return ascending ? -result : result;
}
