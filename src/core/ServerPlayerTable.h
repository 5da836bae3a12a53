#pragma once
// The selected server's players as the main window's players list shows
// them: up to 100 rows of ten texts with the player-database entries found
// for each player's WonID and address. The server manager fills it from the
// detail query's answers; the rcon players page, the player menu and the
// database commands read it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class PlayerDirectory;
struct WonIDEntry;

// Text columns of a table row.
namespace PlayerColumn {
enum : int { Name = 0, Frags, Time, Ping, WonID, UserId, Team, Ip, ValueA, ValueB, Count };
}

// Bits of a row state (the server manager keeps one per table row).
namespace PlayerRowState {
inline constexpr uint32_t kSeen = 0x01;
inline constexpr uint32_t kFragsDown = 0x02;
inline constexpr uint32_t kFragsUp = 0x04;
inline constexpr uint32_t kFromPlugin = 0x08;  // friends or Pellux list
inline constexpr uint32_t kAgeMask = 0xF0;     // updates since the frags mark was set
inline constexpr uint32_t kAgeStep = 0x10;
inline constexpr uint32_t kAgeLimit = 0x40;
}  // namespace PlayerRowState

// Item data of a players-list row: team number, the frags marks, the plug-in
// bit, the age and the table row it shows.
namespace PlayerItem {
inline constexpr uint32_t kTeamMask = 0xFFFF;
inline constexpr uint32_t kFragsDown = 1u << 16;
inline constexpr uint32_t kFragsUp = 1u << 17;
inline constexpr uint32_t kFromPlugin = 1u << 18;
inline constexpr int kAgeShift = 20;
inline constexpr uint32_t kAgeMask = 0xFu << kAgeShift;
inline constexpr int kRowShift = 24;
}  // namespace PlayerItem

// Players-list columns: 0-4 are table columns 0-4, 5 the database names,
// 6 the database comment, 7 user id, 8 address, 9 value A, 10 value B.
inline constexpr int kPlayerListColumns = 11;

uint32_t PackPlayerItem(uint32_t rowState, int tableRow, std::string_view teamText);
inline int PlayerItemRow(uint32_t item) { return static_cast<int>(item >> PlayerItem::kRowShift); }

// A WonID text as the unsigned 32-bit number it stands for: leading blanks,
// an optional "+", the digits up to the first other character. 0, 4294967295
// (the "-1" of the plug-ins), negative texts and numbers beyond 32 bits are
// no WonID.
std::optional<uint32_t> ParseWonIdText(std::string_view text);
// An address text of a player ("1.2.3.4" or "1.2.3.4:27005") as the packed
// address the database keys IP entries by; the ":port" tail is dropped, short
// addresses such as 1.2.3.4 count.
std::optional<uint32_t> ParsePlayerAddress(std::string_view text);

class ServerPlayerTable {
 public:
  static constexpr int kRows = 100;

  ServerPlayerTable() = default;
  ~ServerPlayerTable();
  ServerPlayerTable(const ServerPlayerTable&) = delete;
  ServerPlayerTable& operator=(const ServerPlayerTable&) = delete;

  std::string texts[kRows][PlayerColumn::Count];
  WonIDEntry* wonIdEntry[kRows] = {};
  WonIDEntry* ipEntry[kRows] = {};
  // Whether the list's identity columns (3 and 5-10) show texts: "getwonids"
  // or "getPelluxWonids" was on at the last fill.
  bool showIdentities = false;

  bool IsFree(int row) const { return texts[row][PlayerColumn::Name].empty(); }
  // The row whose name equals `name` exactly; -1 when none (an empty name is never found).
  int FindRow(std::string_view name) const;
  void ClearRow(int row);
  void Clear();
  // The row's database entry: the WonID entry, else the IP entry.
  const WonIDEntry* DatabaseEntry(int row) const;

  // Text of players-list column `column` for the row an item word names.
  std::string ListText(uint32_t item, int column) const;
  // The same for a row, whether or not the identity columns show (the order
  // of the rows uses it).
  std::string RowText(int row, int column) const;

  // The player database the entry links point into. The table listens to its
  // change notice: when entries are deleted, cleared or loaded, the links are
  // looked up again at once, so none ever points at a freed entry. Pass null
  // before the database goes.
  void AttachDatabase(PlayerDirectory* database);
  PlayerDirectory* Directory() const { return m_database; }
  // Looks every row's WonID and address up again (nothing is added).
  void RelinkEntries();
  // Called after the links changed through a database notice (repaint the list).
  std::function<void()> onLinksChanged;

 private:
  PlayerDirectory* m_database = nullptr;
  int m_listener = -1;
};

// Three-way order of two players-list rows (ComparePlayerRows): the texts the
// column shows, leading blanks dropped; digit-only texts compare as numbers
// of any length, others without case. Negated when `ascending` is set.
int ComparePlayerRows(const ServerPlayerTable& table, uint32_t itemA, uint32_t itemB, int column, bool ascending);
// Digit-only texts as numbers of any length, everything else without ASCII case.
int CompareListTexts(std::string_view a, std::string_view b);

// The program-wide table (tests make their own instances).
extern ServerPlayerTable* g_serverPlayerTable;

// main() holds one for the whole run.
class ProgramPlayerTable {
 public:
  ProgramPlayerTable();
  ~ProgramPlayerTable();
  ProgramPlayerTable(const ProgramPlayerTable&) = delete;
  ProgramPlayerTable& operator=(const ProgramPlayerTable&) = delete;
};

// The players list as the end of an update fills it (the main window's list
// control; tests record it). Rows carry item words, never texts.
class PlayerListControl {
 public:
  virtual ~PlayerListControl() = default;
  virtual int ItemCount() const = 0;
  // Name column of the selected row ("" when none).
  virtual std::string SelectedName() const = 0;
  // Overwrites the row when it is below `oldCount`, else inserts it there.
  virtual void SetItem(int row, int oldCount, uint32_t item, int image) = 0;
  virtual void DeleteItemsFrom(int row) = 0;
  virtual void Resort() = 0;
  // Selects and focuses the row whose name equals `name`, if any.
  virtual void SelectName(const std::string& name) = 0;
};
