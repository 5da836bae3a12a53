#pragma once
#include <QIcon>
#include <QTreeView>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CSortHeaderCtrl;
class CSortListCtrl;
class CSortListModel;

// Callbacks of the list. The owner passes a plain function and a context
// value; the list keeps no settings or texts of its own.
//
// Order of two records: negative puts the first before the second. The
// function may read GetSortColumn and IsSortAscending of the list.
using SortListCompareFn = int (*)(void* first, void* second, CSortListCtrl* list, void* context);
// Text of one cell, asked for when the cell is shown. The pointer must stay
// valid until the call returns the next time (StoreDisplayText gives such
// pointers); null shows nothing.
using SortListTextFn = const char* (*)(void* context, CSortListCtrl* list, int row, int column, void* record);
// Image index of a row whose image was set to kImageCallback.
using SortListImageFn = int (*)(void* context, CSortListCtrl* list, int row, void* record);
// Colours of one cell as 0x00BBGGRR; return false to keep black on white.
using SortListColorFn = bool (*)(void* context, CSortListCtrl* list, int row, int column, void* record,
                                 std::uint32_t* textColor, std::uint32_t* backColor);
// Right click on the list; row is -1 and record null below the last row.
using SortListRowMenuFn = void (*)(void* context, CSortListCtrl* list, int row, void* record, int globalX,
                                   int globalY);

// What the player-row menu works with. The owning page fills the fixed part;
// the menu handler fills the clicked player's data at each right click.
struct SortListPlayerMenuState {
  std::int32_t rconAllowed = 0;  // rcon commands may be offered from this list
  // 0 no menu; 1 rcon players; 2 log "All"; 3 log "Kills"; 4 the other log
  // lists; 5 the main window's players list.
  std::int32_t listKind = 0;
  void* playerTable = nullptr;
  void* rconSocket = nullptr;
  std::int32_t adminModPresent = 0;
  std::int32_t clanModPresent = 0;
  std::uint32_t clickedWonId = 0;
  std::int32_t clickedUserId = 0;
  std::string address, teamName, playerName;
  std::string eventTime, eventText, extraText, wholeLine;
  std::vector<void*> pointers;
};

// Report list whose rows carry the owner's record pointers and take their
// texts on demand, so a repaint always shows the records' current values.
// Sorting goes through the owner's compare function with a stable sort that
// stays in bounds even when that function is not a consistent order.
//
// Painting: Qt widgets are painted into a back buffer and copied to the
// screen in one go, and the background is not erased separately, so the
// large lists repainted every second do not flicker without extra code.
class CSortListCtrl : public QTreeView {
  Q_OBJECT
 public:
  enum Align { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };
  static constexpr int kNoKey = -100;       // no key override
  static constexpr int kImageCallback = -2;  // image asked for by callback
  static constexpr int kNoImage = -1;

  // With hasHeader 0 the list has a plain header: no sort mark, no column
  // menu, and sorting by column does nothing.
  explicit CSortListCtrl(int hasHeader = 1, QWidget* parent = nullptr);
  ~CSortListCtrl() override;

  CSortHeaderCtrl* SortHeader() const { return m_header; }

  // --- columns and layout
  int InsertColumn(int column, const std::string& heading, int align = AlignLeft, int width = 80);
  int GetColumnCount() const;
  bool DeleteColumn(int column);
  bool SetColumnHeading(int column, const std::string& heading);
  // The column's cells show their whole text as a tooltip (a column held
  // narrower than its widest text).
  void SetColumnWholeTextTip(int column);
  int GetColumnWidth(int column) const;
  void SetColumnWidth(int column, int width);
  // The column is never shown narrower than a cell holding `text` needs
  // (its widest value); its stored width stays what it was.
  void FitColumnToText(int column, const std::string& text);
  // widths: the owner's settings array; defaults may be empty. columnCount
  // is how many entries "Default column widths" restores.
  void SetColumnLayout(std::span<int> widths, int menuMode, std::span<const int> defaults, int columnCount);
  // Writes the shown widths back into the settings array; a column dragged
  // shut keeps its old width, negated.
  void SaveColumnWidths();

  // --- callbacks
  void SetCompareFunction(SortListCompareFn fn, void* context = nullptr);
  void SetTextCallback(SortListTextFn fn, void* context);
  void SetImageCallback(SortListImageFn fn, void* context);
  void SetColorCallback(SortListColorFn fn, void* context);
  void SetRowMenuCallback(SortListRowMenuFn fn, void* context);
  void SetImageList(std::vector<QIcon> images);

  // --- rows
  int GetItemCount() const;
  // Overwrites the row when it is below rowCount (and rowCount is not 0),
  // else inserts it there. Owners refill a list by overwriting from row 0
  // and deleting the rows left over (DeleteItemsFrom): the scroll position
  // and selection stay where they were. Returns 0 for a null record, the
  // inserted row's index, or 1 for an overwrite.
  int InsertOrSetItem(void* record, int row, int rowCount, int image = kNoImage);
  bool DeleteItem(int row);
  // Deletes every row from the given one on.
  void DeleteItemsFrom(int row);
  int DeleteAllItemsNoFlicker();
  void* GetItemData(int row) const;
  bool SetItemData(int row, void* record);
  // Row whose item data is the record, -1 when none.
  int FindItemByData(const void* record) const;
  // Repaint rows so that they show the records' current values.
  void RedrawItems(int first, int last);
  void RedrawAll();
  // Bulk changes with redraw off; switching it on repaints once. Rows
  // overwritten or appended meanwhile reach the view as one change and one
  // insert when redraw comes back on (or when the list is asked for something
  // that needs the view to know them, such as selecting a row).
  void SetRedraw(bool on);
  // Cell text as shown (asks the owner).
  std::string GetItemText(int row, int column);

  // --- selection
  int GetSelectionMark() const;
  void SetSelectionMark(int row);
  // Selects and focuses the row (the other rows stay selected unless
  // exclusive is set).
  void SelectRow(int row, bool exclusive = true);
  std::vector<int> GetSelectedRows() const;
  bool IsRowSelected(int row) const;
  // The selection mark when that row is highlighted, else -1: a focus frame
  // alone (the list took the focus with no row picked, or the highlight was
  // clicked off) names no row.
  int GetPickedRow() const;
  // No row selected and no selection mark (a refilled list whose selected
  // item has gone).
  void DeselectAll();
  void EnsureVisible(int row);
  void SetSingleSelection(bool single);

  // --- sorting
  void SortByColumn(int column, bool ascending);
  int SortWithKey(int key);
  int Resort();
  int GetSortColumn() const;
  int IsSortAscending() const;
  void SetDefaultSortKey(int key) { m_defaultSortKey = key; }
  int GetDefaultSortKey() const { return m_defaultSortKey; }
  // Column click: a new column sorts ascending, the sort column toggles.
  void OnColumnClick(int column);

  // --- display texts
  // Copies the text into one of three program-wide buffers and returns it;
  // the pointer stays valid for the next two calls.
  static const char* StoreDisplayText(const std::string& text);

  // --- player-row menu (filled by the player commands)
  SortListPlayerMenuState m_playerMenu;
  // rcon player commands are offered only where the owner enabled them, and
  // only on the rcon players and log lists.
  bool RconCommandsEnabled() const;
  // Flags the owning pages keep on the list (the log pages' re-sort flag).
  std::int32_t m_needsResort = 0;

  // Right click: selects the row under the cursor and hands it to the
  // owner's menu callback.
  void OnRowRightClick(int row, const QPoint& globalPos);

 protected:
  // A change of many rows repaints only those on the screen (see the .cpp).
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles = QList<int>()) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Nothing is painted while a splitter bar is dragged (g_splitterDragging).
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class CSortListModel;
  void SortNow();

  CSortListModel* m_model = nullptr;
  CSortHeaderCtrl* m_header = nullptr;
  bool m_hasHeader = true;
  int m_defaultSortKey = -1;
  int m_keyOverride = kNoKey;
  SortListCompareFn m_compare;
  void* m_compareContext = nullptr;
  SortListTextFn m_text = nullptr;
  void* m_textContext = nullptr;
  SortListImageFn m_image = nullptr;
  void* m_imageContext = nullptr;
  SortListColorFn m_color = nullptr;
  void* m_colorContext = nullptr;
  SortListRowMenuFn m_rowMenu = nullptr;
  void* m_rowMenuContext = nullptr;
  std::vector<QIcon> m_images;
};
