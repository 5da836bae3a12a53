#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rcon/RconPageReaders.h"

class CWonIDDatabase;
struct WonIDEntry;

// One ban of the server, as "listip" or "listid" prints it.
struct BanRow {
  BanRow* next = nullptr;
  WonIDEntry* entry = nullptr;  // the player database's entry; not owned
  int type = 0;                 // 1 address ban, 2 WonID ban
  std::string value;            // "001.002.003.004" or the WonID's digits
  std::string time;             // "permanent" or "5.000min"
};

namespace BanType {
inline constexpr int kAddress = 1;
inline constexpr int kWonID = 2;
}  // namespace BanType

// The list widget of the page. The default keeps the rows in memory (tests,
// tools); the page's list shows them.
class BanListView {
 public:
  virtual ~BanListView() = default;
  virtual bool HasList() const { return true; }
  // The list becomes exactly these rows (overwritten from the top, the rest
  // deleted), then sorts again.
  virtual void SetRows(const std::vector<BanRow*>& rows) { m_rows = rows; }
  virtual void DeleteAllRows() { m_rows.clear(); }
  virtual void Redraw() {}
  virtual int RowCount() const { return static_cast<int>(m_rows.size()); }
  // The picked row: highlighted and marked, -1 when none.
  virtual int SelectionMark() const { return selection; }
  // Highlights and marks the row; -1 leaves no row picked.
  virtual void SelectRow(int row) { selection = row; }
  // The row's record; null beyond the last row.
  virtual BanRow* RowAt(int row) const {
    return row >= 0 && row < RowCount() ? m_rows[static_cast<size_t>(row)] : nullptr;
  }
  // Copies the ban text and the minutes in, and the reverse.
  virtual void ReadFields() {}
  virtual void ShowFields() {}

  int selection = -1;

 private:
  std::vector<BanRow*> m_rows;
};

// The Ban List page without its widgets: reads the server's ban lists into
// a chain of rows (newest first), links each to the player database, and
// sends the ban commands.
class CRconBanList final : public RconPageReaders {
 public:
  CRconBanList();
  ~CRconBanList() override;
  CRconBanList(const CRconBanList&) = delete;
  CRconBanList& operator=(const CRconBanList&) = delete;

  bool ReadBanReply(const std::string& text, bool countOnly) override;
  void ClearBanRows() override;
  void ResetConnection() override;
  void FillControlInputs(RconControlInputs& in) const override;

  void RefillList();
  void RelinkDatabaseEntries();

  void OnLoadBanList();
  void OnRemoveFromBanList();
  void OnBan();
  void OnWriteIp();
  void OnWriteId();
  void OnMinutesChanged();
  // The user picked a row (or none): the pick a refill puts back.
  void OnSelectionChanged();
  void LoadSettings();

  // The database the rows link to (none: no links). Its change notice
  // re-links the rows, so no pointer to a deleted entry is kept.
  void SetDatabase(CWonIDDatabase* database);
  CWonIDDatabase* Database() const { return m_database; }
  // null: the rows are kept in memory only.
  void SetView(BanListView* view) { m_view = view ? view : &m_memory; }
  BanListView& View() const { return *m_view; }

  const BanRow* Head() const { return m_head; }
  // The key of the row in the database, if it has one.
  static std::optional<uint32_t> RowKey(const BanRow& row);
  // The text of a cell (columns "Type", "Ban", "Time", names, comment, group).
  std::string CellText(const BanRow& row, int column) const;

  std::string banText;
  std::string minutes = "0";
  bool ready = false;

 private:
  bool Ready() const;
  void Link(BanRow& row, bool keepWithoutKey);
  void Push(int type, std::string value, std::string time);
  void RestorePick();

  // A refill brings new rows, often in another order: the pick is kept by
  // what the remove command names (type and value), not by its row.
  struct Pick {
    int type = 0;
    std::string value;
  };
  std::optional<Pick> m_picked;
  bool m_refilling = false;  // selection changes are the list's, not the user's

  BanRow* m_head = nullptr;
  CWonIDDatabase* m_database = nullptr;
  int m_listener = 0;
  BanListView m_memory;
  BanListView* m_view = &m_memory;
};

// The list's order of two rows by the sort column: numbers as numbers,
// other texts upper-cased with the empty ones last, negated while
// ascending so the header's direction reads as shown.
int CompareBanRows(const BanRow* first, const BanRow* second, int sortColumn, bool ascending,
                   const CRconBanList& page);
