#pragma once
#include <QHash>
#include <QHeaderView>
#include <QString>
#include <memory>
#include <span>
#include <vector>

class QMenu;

// Header of CSortListCtrl: draws the sort mark (an engraved triangle) on the
// sort column and offers a right-click menu that shows and hides columns and
// restores the default widths.
//
// The widths live in the owner's settings array: per column a positive value
// is the shown width, a negative value a hidden column whose magnitude is the
// width to restore, 0 never sized. The header keeps only a view of that
// array and never writes past its end.
class CSortHeaderCtrl : public QHeaderView {
  Q_OBJECT
 public:
  // Command ids of the column menu (one per listed column, at most 15).
  static constexpr int kToggleColumnFirstId = 32963;
  static constexpr int kToggleColumnLastId = 32977;
  static constexpr int kDefaultWidthsId = 33299;
  static constexpr int kMenuColumns = kToggleColumnLastId - kToggleColumnFirstId + 1;

  explicit CSortHeaderCtrl(QWidget* parent = nullptr);
  ~CSortHeaderCtrl() override;

  // Stores the sort column (-1 none) and direction and repaints; returns the
  // previous sort column.
  int SetSortIndicator(int column, bool ascending);
  int GetSortColumn() const { return m_sortColumn; }
  int IsSortAscending() const { return m_ascending ? 1 : 0; }

  // Keeps the width arrays (owned by the caller) and the menu mode (0 no
  // menu, 1 every column, 2 only the first two) and applies the first 13
  // stored widths.
  void SetColumnWidths(std::span<int> widths, int menuMode, std::span<const int> defaults);
  // Applies widths[0, count): a negative (hidden) entry gives width 0.
  void ApplyWidths(std::span<const int> widths, int count);
  void SetColumnCount(int count) { m_columnCount = count; }
  int GetColumnCount() const { return m_columnCount; }
  int GetMenuMode() const { return m_menuMode; }
  std::span<int> GetWidths() const { return m_widths; }

  // Shown width of a column, 0 when hidden or dragged shut.
  int ColumnWidth(int column) const;
  // A width of 0 or less hides the column; a shown column is never
  // narrower than its heading.
  void SetColumnWidth(int column, int width);

  // The column menu as it would pop up (null in mode 0). Building it stores
  // the current widths into the settings array, as showing it does.
  std::unique_ptr<QMenu> BuildColumnMenu();
  void ShowColumnMenu(const QPoint& globalPos);
  // The narrowest width that shows a column's whole heading, with room for
  // the sort mark (0 for a column without heading).
  int HeadingWidth(int column) const;
  // A shown column is never narrower than this either (its widest cell);
  // a smaller value than one given before keeps the larger.
  void RaiseColumnMinimum(int column, int width);
  // Where paintSection draws a column's heading inside the section `rect`.
  QRect HeadingTextRect(const QRect& rect, int logicalIndex) const;
  // Column menu commands.
  void OnToggleColumn(int commandId);
  void OnDefaultColumnWidths();

 protected:
  void setModel(QAbstractItemModel* model) override;
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The room left and right of a heading, and the sort mark's width unit.
  int MarkMargin() const;
  // Widens a shown column that would cut its heading or its widest cell.
  void KeepColumnWhole(int column);
  void DrawSortMark(QPainter* painter, const QRect& rect, int d) const;

  int m_columnCount = 13;
  std::span<int> m_widths;
  std::span<const int> m_defaults;
  int m_menuLimit = -1;
  std::vector<QMetaObject::Connection> m_modelConnections;
  bool m_columnsArriving = false;  // between a model's column insertion and its end
  int m_sortColumn = -1;
  bool m_ascending = true;
  int m_menuMode = 0;
  int m_pressed = -1;  // section held down by the mouse, drawn pressed
  std::vector<int> m_minimums;  // per column, from RaiseColumnMinimum
  // Measured in the header's font, which a change of font forgets: a
  // heading is measured each time its column is sized, and a list sizes its
  // columns several times over as it is built.
  mutable QHash<QString, int> m_textWidths;
  mutable int m_markMargin = -1;
};
