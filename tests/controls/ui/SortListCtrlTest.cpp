#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QFontInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QScreen>
#include <algorithm>
#include <functional>
#include <limits>
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "controls/SortHeaderCtrl.h"
#include "controls/SortListCtrl.h"

namespace {

struct Rec {
  std::string name;
  int ping;
};

// Owner side of a small two-column list: name and ping, texts on demand.
struct Owner {
  std::deque<Rec> recs;  // stable addresses
  int textCalls = 0;
  std::vector<std::pair<int, int>> seenKeys;  // (column, ascending) the compare saw

  static const char* Text(void* ctx, CSortListCtrl*, int, int column, void* record) {
    auto* owner = static_cast<Owner*>(ctx);
    ++owner->textCalls;
    const Rec& r = *static_cast<Rec*>(record);
    return CSortListCtrl::StoreDisplayText(column == 0 ? r.name : std::to_string(r.ping));
  }

  // Columns sort by name or ping in the header's direction; key 7 is "by
  // name" without direction, key 100 keeps the order.
  static int Compare(void* a, void* b, CSortListCtrl* list, void* ctx) {
    auto* owner = static_cast<Owner*>(ctx);
    int column = list->GetSortColumn();
    owner->seenKeys.emplace_back(column, list->IsSortAscending());
    const Rec& x = *static_cast<Rec*>(a);
    const Rec& y = *static_cast<Rec*>(b);
    if (column == 100) return 0;
    int r = (column == 1) ? x.ping - y.ping : x.name.compare(y.name);
    if (column == 7) return r;
    return list->IsSortAscending() ? r : -r;
  }
};

class SortListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list.InsertColumn(0, "Name", CSortListCtrl::AlignLeft, 120);
    list.InsertColumn(1, "Ping", CSortListCtrl::AlignRight, 50);
    list.SetTextCallback(&Owner::Text, &owner);
    list.SetCompareFunction(&Owner::Compare, &owner);
    list.resize(400, 300);
  }

  void Fill(std::initializer_list<Rec> recs) {
    for (const Rec& r : recs) owner.recs.push_back(r);
    for (std::size_t i = 0; i < owner.recs.size(); ++i)
      list.InsertOrSetItem(&owner.recs[i], static_cast<int>(i), list.GetItemCount());
  }

  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < list.GetItemCount(); ++i) names.push_back(list.GetItemText(i, 0));
    return names;
  }

  void ClickHeader(int column) {
    QHeaderView* header = list.header();
    QPoint pos(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, pos, header->viewport()->mapToGlobal(pos), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, header->viewport()->mapToGlobal(pos), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &press);
    QApplication::sendEvent(header->viewport(), &release);
  }

  static QAction* FindAction(QMenu& menu, int id) {
    for (QAction* a : menu.actions())
      if (a->data().toInt() == id && !a->isSeparator()) return a;
    return nullptr;
  }

  Owner owner;
  CSortListCtrl list;
};

TEST_F(SortListTest, CellTextsComeFromTheRecordsWhenAskedFor) {
  Fill({{"alpha", 30}, {"beta", 10}});
  EXPECT_EQ(list.GetItemText(0, 0), "alpha");
  EXPECT_EQ(list.GetItemText(1, 1), "10");
  EXPECT_EQ(list.GetItemData(1), &owner.recs[1]);

  // The row holds no copy: a changed record shows its new value at once.
  owner.recs[0].name = "gamma";
  owner.recs[0].ping = 999;
  QModelIndex cell = list.model()->index(0, 1);
  EXPECT_EQ(list.model()->data(cell, Qt::DisplayRole).toString(), "999");
  EXPECT_EQ(list.GetItemText(0, 0), "gamma");

  // Out-of-range cells and a missing callback give empty texts.
  EXPECT_EQ(list.GetItemText(5, 0), "");
  list.SetTextCallback(nullptr, nullptr);
  EXPECT_EQ(list.GetItemText(0, 0), "");
}

TEST(SortListDisplayText, RingOfThreeKeepsEachTextForTwoMoreCalls) {
  const char* a = CSortListCtrl::StoreDisplayText("one");
  const char* b = CSortListCtrl::StoreDisplayText("two");
  const char* c = CSortListCtrl::StoreDisplayText("three");
  EXPECT_STREQ(a, "one");
  EXPECT_STREQ(b, "two");
  EXPECT_STREQ(c, "three");
  const char* d = CSortListCtrl::StoreDisplayText("four");
  EXPECT_EQ(d, a);  // the fourth call reuses the first buffer
  EXPECT_STREQ(b, "two");
}

TEST_F(SortListTest, ColumnClicksSortAndToggleTheDirectionWithTheMark) {
  Fill({{"c", 20}, {"a", 30}, {"b", 10}});
  list.show();
  QApplication::processEvents();
  list.SelectRow(1);  // "a"

  struct Step {
    int column;
    bool ascending;
    std::vector<std::string> order;
  };
  const Step steps[] = {
      {0, true, {"a", "b", "c"}},   // a new column sorts ascending
      {0, false, {"c", "b", "a"}},  // the same column again: descending
      {0, true, {"a", "b", "c"}},   // and ascending again
      {1, true, {"b", "c", "a"}},   // another column starts ascending
  };
  for (const Step& step : steps) {
    ClickHeader(step.column);
    EXPECT_EQ(list.SortHeader()->GetSortColumn(), step.column);
    EXPECT_EQ(list.SortHeader()->IsSortAscending(), step.ascending ? 1 : 0);
    EXPECT_EQ(Names(), step.order) << "column " << step.column;
    // Selection and the selection mark follow the record.
    ASSERT_EQ(list.GetSelectedRows().size(), 1u);
    EXPECT_EQ(list.GetItemText(list.GetSelectedRows()[0], 0), "a");
    EXPECT_EQ(list.GetItemText(list.GetSelectionMark(), 0), "a");
  }
}

TEST_F(SortListTest, KeySortShowsTheKeyToTheCompareFunctionOnly) {
  Fill({{"c", 20}, {"a", 30}, {"b", 10}});
  list.SortByColumn(1, true);
  owner.seenKeys.clear();

  EXPECT_EQ(list.SortWithKey(7), 1);
  ASSERT_FALSE(owner.seenKeys.empty());
  for (auto [column, ascending] : owner.seenKeys) {
    EXPECT_EQ(column, 7);
    EXPECT_EQ(ascending, 0);
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
  // Afterwards the header's state is back, untouched by the key.
  EXPECT_EQ(list.GetSortColumn(), 1);
  EXPECT_EQ(list.IsSortAscending(), 1);
  EXPECT_EQ(list.SortHeader()->GetSortColumn(), 1);
}

TEST_F(SortListTest, ResortUsesTheColumnElseTheDefaultKeyElseNothing) {
  Fill({{"c", 20}, {"a", 30}, {"b", 10}});
  // No column, no default key: nothing happens.
  EXPECT_EQ(list.Resort(), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"c", "a", "b"}));

  // A default key sorts by it and leaves the header without a mark.
  list.SetDefaultSortKey(7);
  EXPECT_EQ(list.Resort(), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(list.SortHeader()->GetSortColumn(), -1);

  // A chosen column wins over the key; records that changed move.
  list.SortByColumn(1, false);
  owner.recs[2].ping = 100;  // "b"
  EXPECT_EQ(list.Resort(), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "a", "c"}));

  // The "keep the order" key relies on a stable sort.
  EXPECT_EQ(list.SortWithKey(100), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "a", "c"}));
}

TEST(SortListNoHeader, SortingByColumnDoesNothing) {
  Owner owner;
  CSortListCtrl list(0);
  list.InsertColumn(0, "Name");
  list.SetTextCallback(&Owner::Text, &owner);
  list.SetCompareFunction(&Owner::Compare, &owner);
  owner.recs = {{"b", 1}, {"a", 2}};
  for (int i = 0; i < 2; ++i) list.InsertOrSetItem(&owner.recs[i], i, list.GetItemCount());
  EXPECT_EQ(list.SortHeader(), nullptr);
  list.OnColumnClick(0);
  list.SortByColumn(0, true);
  EXPECT_EQ(list.GetItemText(0, 0), "b");
  EXPECT_EQ(list.GetSortColumn(), -1);
  int widths[2] = {50, 60};
  list.SetColumnLayout(widths, 1, {}, 2);
  list.SaveColumnWidths();
  EXPECT_EQ(widths[0], 50);
}

// A comparator that is not an order at all must not hurt the list.
TEST_F(SortListTest, InconsistentCompareKeepsEveryRow) {
  for (int i = 0; i < 500; ++i) owner.recs.push_back({"r" + std::to_string(i), i});
  for (int i = 0; i < 500; ++i) list.InsertOrSetItem(&owner.recs[i], i, list.GetItemCount());
  static unsigned seed = 1;
  list.SetCompareFunction(
      [](void*, void*, CSortListCtrl*, void*) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % 3) - 1;
      },
      nullptr);
  list.SortByColumn(0, true);
  ASSERT_EQ(list.GetItemCount(), 500);
  std::vector<bool> seen(500);
  for (int i = 0; i < 500; ++i) {
    auto* r = static_cast<Rec*>(list.GetItemData(i));
    ASSERT_NE(r, nullptr);
    seen[r->ping] = true;
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 500);
}

// --- column layout, header menu and stored widths

class SortListLayoutTest : public SortListTest {
 protected:
  void SetUp() override {
    SortListTest::SetUp();
    list.InsertColumn(2, "", CSortListCtrl::AlignLeft, 40);  // listed as "Status"
    list.InsertColumn(3, "Map", CSortListCtrl::AlignLeft, 90);
    list.InsertColumn(4, "Game", CSortListCtrl::AlignLeft, 70);
  }
  // Settings arrays are 20 entries long; 5 columns used.
  std::array<int, 20> widths{120, 50, 0, -80, 70};
  std::array<int, 20> defaults{100, 40, 30, 60, 90};
};

TEST_F(SortListLayoutTest, LayoutAppliesStoredWidthsAndHidesNegativeOnes) {
  list.SetColumnLayout(widths, 1, defaults, 5);
  CSortHeaderCtrl* h = list.SortHeader();
  EXPECT_EQ(h->ColumnWidth(0), 120);
  EXPECT_EQ(h->ColumnWidth(3), 0);  // hidden
  EXPECT_TRUE(h->isSectionHidden(3));
  EXPECT_EQ(h->ColumnWidth(2), 0);  // never sized: width 0
}

TEST_F(SortListLayoutTest, MenuListsColumnsWithChecksAndStoresTheirWidths) {
  list.SetColumnLayout(widths, 1, defaults, 5);
  list.SortHeader()->SetColumnWidth(1, 55);  // user widened the column
  std::unique_ptr<QMenu> menu = list.SortHeader()->BuildColumnMenu();
  ASSERT_NE(menu, nullptr);

  struct Expect {
    int column;
    const char* text;
    bool checked;
  };
  const Expect expected[] = {
      {0, "Name", true}, {1, "Ping", true}, {2, "Status", false}, {3, "Map", false}, {4, "Game", true}};
  for (const Expect& e : expected) {
    QAction* a = FindAction(*menu, CSortHeaderCtrl::kToggleColumnFirstId + e.column);
    ASSERT_NE(a, nullptr) << e.column;
    EXPECT_EQ(a->text().toStdString(), e.text);
    EXPECT_EQ(a->isChecked(), e.checked) << e.column;
  }
  EXPECT_NE(FindAction(*menu, CSortHeaderCtrl::kDefaultWidthsId), nullptr);
  EXPECT_EQ(widths[1], 55);  // shown widths are taken into the settings
  EXPECT_EQ(widths[3], -80);
}

TEST_F(SortListLayoutTest, HidingAndShowingAColumnKeepsItsWidthInTheSign) {
  list.SetColumnLayout(widths, 1, defaults, 5);
  CSortHeaderCtrl* h = list.SortHeader();
  auto toggle = [&](int column) {
    std::unique_ptr<QMenu> menu = h->BuildColumnMenu();
    FindAction(*menu, CSortHeaderCtrl::kToggleColumnFirstId + column)->trigger();
  };

  toggle(0);  // hide the 120-pixel column
  EXPECT_EQ(h->ColumnWidth(0), 0);
  EXPECT_EQ(widths[0], -120);
  toggle(0);  // and show it again
  EXPECT_EQ(h->ColumnWidth(0), 120);
  EXPECT_EQ(widths[0], 120);

  toggle(3);  // a hidden column comes back at its stored width
  EXPECT_EQ(h->ColumnWidth(3), 80);
  EXPECT_EQ(widths[3], 80);

  toggle(2);  // never sized: comes back 10 pixels wide
  EXPECT_EQ(h->ColumnWidth(2), 10);
  EXPECT_EQ(widths[2], 10);
}

// Widths edited by hand in orv.ini, at the ends of the integer range or just
// wider than the screen: no wider than the screen, a hidden column keeping
// its sign, so it still comes back when shown, as wide as the screen.
TEST_F(SortListLayoutTest, ExtremeStoredWidthsStillHideAndShow) {
  const int screen = list.screen()->geometry().width();
  widths[0] = std::numeric_limits<int>::min();
  widths[1] = std::numeric_limits<int>::max();
  widths[2] = screen + 1;
  widths[3] = -(screen + 1);
  widths[4] = screen;
  list.SetColumnLayout(widths, 1, defaults, 5);
  CSortHeaderCtrl* h = list.SortHeader();
  EXPECT_EQ(h->ColumnWidth(0), 0);
  EXPECT_EQ(h->ColumnWidth(1), screen);
  EXPECT_EQ(h->ColumnWidth(2), screen);
  EXPECT_EQ(h->ColumnWidth(3), 0);
  EXPECT_EQ(h->ColumnWidth(4), screen);
  EXPECT_EQ(std::vector<int>(widths.begin(), widths.begin() + 5),
            (std::vector<int>{-screen, screen, screen, -screen, screen}));
  std::unique_ptr<QMenu> menu = h->BuildColumnMenu();
  FindAction(*menu, CSortHeaderCtrl::kToggleColumnFirstId + 0)->trigger();
  EXPECT_EQ(h->ColumnWidth(0), screen);
  EXPECT_EQ(widths[0], screen);
}

TEST_F(SortListLayoutTest, SaveTurnsAColumnDraggedShutIntoItsNegativeWidth) {
  list.SetColumnLayout(widths, 1, defaults, 5);
  CSortHeaderCtrl* h = list.SortHeader();
  h->resizeSection(0, 0);   // dragged shut
  h->resizeSection(4, 75);  // dragged wider
  list.SaveColumnWidths();
  EXPECT_EQ(widths[0], -120);
  EXPECT_EQ(widths[4], 75);
  EXPECT_EQ(widths[3], -80);  // hidden stays hidden
  EXPECT_EQ(widths[2], 0);    // never sized stays 0
  list.SaveColumnWidths();    // saving twice changes nothing
  EXPECT_EQ(widths[0], -120);
}

TEST_F(SortListLayoutTest, DefaultWidthsRestoreTheOwnersDefaults) {
  list.SetColumnLayout(widths, 1, defaults, 5);
  std::unique_ptr<QMenu> menu = list.SortHeader()->BuildColumnMenu();
  FindAction(*menu, CSortHeaderCtrl::kDefaultWidthsId)->trigger();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(widths[i], defaults[i]) << i;
    // A default narrower than the heading shows the whole heading.
    EXPECT_EQ(list.SortHeader()->ColumnWidth(i), std::max(defaults[i], list.SortHeader()->HeadingWidth(i))) << i;
  }
}

TEST_F(SortListLayoutTest, ModeTwoListsTwoColumnsAndSetsTheRestTo60) {
  list.SetColumnLayout(widths, 2, defaults, 2);
  std::unique_ptr<QMenu> menu = list.SortHeader()->BuildColumnMenu();
  EXPECT_NE(FindAction(*menu, CSortHeaderCtrl::kToggleColumnFirstId + 1), nullptr);
  EXPECT_EQ(FindAction(*menu, CSortHeaderCtrl::kToggleColumnFirstId + 2), nullptr);
  FindAction(*menu, CSortHeaderCtrl::kDefaultWidthsId)->trigger();
  EXPECT_EQ(list.SortHeader()->ColumnWidth(0), 100);
  EXPECT_EQ(list.SortHeader()->ColumnWidth(1), std::max(40, list.SortHeader()->HeadingWidth(1)));
  for (int i = 2; i < 5; ++i)
    EXPECT_EQ(list.SortHeader()->ColumnWidth(i), std::max(60, list.SortHeader()->HeadingWidth(i))) << i;
  EXPECT_EQ(widths[2], 0);  // only the column count's entries are restored
}

TEST_F(SortListLayoutTest, NoDefaultsNoMenuEntryAndModeZeroNoMenu) {
  list.SetColumnLayout(widths, 1, {}, 5);
  std::unique_ptr<QMenu> menu = list.SortHeader()->BuildColumnMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(FindAction(*menu, CSortHeaderCtrl::kDefaultWidthsId), nullptr);

  list.SetColumnLayout(widths, 0, defaults, 5);
  EXPECT_EQ(list.SortHeader()->BuildColumnMenu(), nullptr);
}

TEST_F(SortListLayoutTest, ShortWidthArrayIsNeverWrittenPastItsEnd) {
  std::array<int, 6> storage{120, 50, 40, 777, 777, 777};
  list.SetColumnLayout(std::span<int>(storage.data(), 3), 1, {}, 13);
  CSortHeaderCtrl* h = list.SortHeader();
  std::unique_ptr<QMenu> menu = h->BuildColumnMenu();
  FindAction(*menu, CSortHeaderCtrl::kToggleColumnFirstId + 4)->trigger();  // beyond the array
  h->resizeSection(3, 0);
  list.SaveColumnWidths();
  EXPECT_EQ(storage[3], 777);
  EXPECT_EQ(storage[4], 777);
  EXPECT_EQ(storage[5], 777);
}

// --- refilling

TEST_F(SortListTest, InsertOrSetOverwritesBelowTheCountAndInsertsOtherwise) {
  Fill({{"r0", 0}, {"r1", 1}, {"r2", 2}, {"r3", 3}, {"r4", 4}});
  Rec extra{"new", 9};
  struct Case {
    int row, count;
    bool inserts;
  };
  const Case cases[] = {{5, 5, true}, {4, 5, false}, {0, 0, true}, {2, 0, true}};
  for (const Case& c : cases) {
    int before = list.GetItemCount();
    list.InsertOrSetItem(&extra, c.row, c.count);
    EXPECT_EQ(list.GetItemCount(), before + (c.inserts ? 1 : 0)) << c.row << "/" << c.count;
    EXPECT_EQ(list.GetItemData(c.row), &extra) << c.row << "/" << c.count;
  }
  EXPECT_EQ(list.InsertOrSetItem(nullptr, 0, list.GetItemCount()), 0);
  EXPECT_EQ(list.GetItemCount(), 8);
}

TEST_F(SortListTest, RefillByOverwritingKeepsScrollPositionAndDropsTheRest) {
  for (int i = 0; i < 300; ++i) owner.recs.push_back({"old" + std::to_string(i), i});
  for (int i = 0; i < 300; ++i) list.InsertOrSetItem(&owner.recs[i], i, list.GetItemCount());
  list.show();
  QApplication::processEvents();
  list.verticalScrollBar()->setValue(100);
  int scroll = list.verticalScrollBar()->value();
  ASSERT_GT(scroll, 0);

  // Refill with 250 other records, the way owners do it.
  std::deque<Rec> fresh;
  for (int i = 0; i < 250; ++i) fresh.push_back({"new" + std::to_string(i), i});
  int count = list.GetItemCount();
  list.SetRedraw(false);
  for (int i = 0; i < 250; ++i) list.InsertOrSetItem(&fresh[i], i, count);
  list.DeleteItemsFrom(250);
  list.SetRedraw(true);
  QApplication::processEvents();

  EXPECT_EQ(list.GetItemCount(), 250);
  EXPECT_EQ(list.GetItemData(0), &fresh[0]);
  EXPECT_EQ(list.GetItemData(249), &fresh[249]);
  EXPECT_EQ(list.GetItemText(249, 0), "new249");
  EXPECT_EQ(list.verticalScrollBar()->value(), scroll);

  EXPECT_EQ(list.FindItemByData(&fresh[17]), 17);
  EXPECT_EQ(list.FindItemByData(&owner.recs[17]), -1);
  EXPECT_EQ(list.DeleteAllItemsNoFlicker(), 1);
  EXPECT_EQ(list.GetItemCount(), 0);
}

// A refill with redraw off reaches the view as one change for the
// overwritten rows and one insert or removal for the rest, however many rows
// there are; what the owner reads meanwhile is already the new list, and the
// selected row stays selected.
TEST_F(SortListTest, ARefillWithRedrawOffIsAnnouncedOnce) {
  struct Signals {
    int inserted = 0, insertedRows = 0, removed = 0, removedRows = 0, changed = 0, changedRows = 0, reset = 0;
  };
  Signals seen;
  QAbstractItemModel* m = list.model();
  QObject::connect(m, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
    ++seen.inserted;
    seen.insertedRows += last - first + 1;
  });
  QObject::connect(m, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int first, int last) {
    ++seen.removed;
    seen.removedRows += last - first + 1;
  });
  QObject::connect(m, &QAbstractItemModel::dataChanged, [&](const QModelIndex& a, const QModelIndex& b) {
    ++seen.changed;
    seen.changedRows += b.row() - a.row() + 1;
  });
  QObject::connect(m, &QAbstractItemModel::modelReset, [&] { ++seen.reset; });
  for (int i = 0; i < 5000; ++i) owner.recs.push_back({"r" + std::to_string(i), i});
  list.show();

  struct Case {
    const char* what;
    int from, rows;  // refill with records [from, from + rows)
    Signals expected;
  };
  const Case cases[] = {
      {"empty to 3000", 0, 3000, {1, 3000, 0, 0, 0, 0, 0}},
      {"3000 to 5000", 1000, 5000 - 1000, {1, 1000, 0, 0, 1, 3000, 0}},
      {"4000 to 1200", 100, 1200, {0, 0, 1, 2800, 1, 1200, 0}},
      {"1200 to 1200", 7, 1200, {0, 0, 0, 0, 1, 1200, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (list.GetItemCount() > 0) list.SelectRow(1);
    seen = {};
    const int count = list.GetItemCount();
    list.SetRedraw(false);
    for (int i = 0; i < c.rows; ++i) list.InsertOrSetItem(&owner.recs[c.from + i], i, count);
    list.DeleteItemsFrom(c.rows);
    EXPECT_EQ(list.GetItemCount(), c.rows);
    EXPECT_EQ(list.GetItemData(c.rows - 1), &owner.recs[c.from + c.rows - 1]);
    list.SetRedraw(true);
    EXPECT_EQ(seen.inserted, c.expected.inserted);
    EXPECT_EQ(seen.insertedRows, c.expected.insertedRows);
    EXPECT_EQ(seen.removed, c.expected.removed);
    EXPECT_EQ(seen.removedRows, c.expected.removedRows);
    EXPECT_EQ(seen.changed, c.expected.changed);
    EXPECT_EQ(seen.changedRows, c.expected.changedRows);
    EXPECT_EQ(seen.reset, 0);
    EXPECT_EQ(m->rowCount(), c.rows);
    EXPECT_EQ(list.GetItemText(c.rows - 1, 0), owner.recs[c.from + c.rows - 1].name);
    if (count > 0) {
      EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{1});
    }
  }

  // Selecting a row that was only just appended tells the view first.
  const int count = list.GetItemCount();
  list.SetRedraw(false);
  list.InsertOrSetItem(&owner.recs[0], count, count);
  list.SelectRow(count);
  EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{count});
  list.SetRedraw(true);
  EXPECT_EQ(m->rowCount(), count + 1);
}

// A change of many rows repaints the rows on the screen, wherever the list
// is scrolled to (rows off the screen are asked when they are scrolled in).
TEST_F(SortListTest, RedrawingManyRowsRepaintsThoseOnTheScreen) {
  for (int i = 0; i < 3000; ++i) owner.recs.push_back({"r" + std::to_string(i), i});
  for (int i = 0; i < 3000; ++i) list.InsertOrSetItem(&owner.recs[i], i, list.GetItemCount());
  list.show();
  QApplication::processEvents();
  list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
  QApplication::processEvents();
  const int shown = list.indexAt(QPoint(1, 1)).row();
  ASSERT_GT(shown, 100);
  const int before = owner.textCalls;
  list.RedrawItems(0, 2999);
  QApplication::processEvents();
  EXPECT_GT(owner.textCalls, before);
  owner.recs[shown].name = "changed";
  list.RedrawItems(0, 2999);
  QApplication::processEvents();
  EXPECT_EQ(list.GetItemText(shown, 0), "changed");
}

// --- owner hooks

TEST_F(SortListTest, RightClickSelectsTheRowAndCallsTheOwnersMenu) {
  Fill({{"a", 1}, {"b", 2}});
  struct Seen {
    int row = -2;
    void* record = nullptr;
  } seen;
  list.SetRowMenuCallback(
      [](void* ctx, CSortListCtrl*, int row, void* record, int, int) {
        auto* s = static_cast<Seen*>(ctx);
        s->row = row;
        s->record = record;
      },
      &seen);
  list.OnRowRightClick(1, QPoint(10, 10));
  EXPECT_EQ(seen.row, 1);
  EXPECT_EQ(seen.record, &owner.recs[1]);
  EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{1});
  list.OnRowRightClick(7, QPoint(10, 10));
  EXPECT_EQ(seen.row, -1);
  EXPECT_EQ(seen.record, nullptr);
}

TEST(SortListPlayerMenu, RconCommandsOnlyWhereTheOwnerEnablesThem) {
  struct Case {
    int allowed, kind;
    bool enabled;
  };
  const Case cases[] = {{0, 0, false}, {1, 1, true}, {1, 4, true}, {0, 1, false}, {1, 5, false}, {1, 0, false}};
  for (const Case& c : cases) {
    CSortListCtrl list;
    EXPECT_FALSE(list.RconCommandsEnabled());  // off until the owner says so
    list.m_playerMenu.rconAllowed = c.allowed;
    list.m_playerMenu.listKind = c.kind;
    EXPECT_EQ(list.RconCommandsEnabled(), c.enabled) << c.allowed << "/" << c.kind;
  }
}

TEST_F(SortListTest, ColoursAndImagesComeFromTheOwner) {
  Fill({{"a", 1}, {"b", 2}});
  list.SetColorCallback(
      [](void*, CSortListCtrl*, int row, int, void*, std::uint32_t* text, std::uint32_t* back) {
        if (row != 1) return false;
        *text = 0x0000FF;  // red, as 0x00BBGGRR
        *back = 0xFFFFFF;
        return true;
      },
      nullptr);
  QModelIndex cell = list.model()->index(1, 0);
  EXPECT_EQ(list.model()->data(cell, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
  EXPECT_FALSE(list.model()->data(list.model()->index(0, 0), Qt::ForegroundRole).isValid());

  QPixmap pix(8, 8);
  pix.fill(Qt::green);
  list.SetImageList({QIcon(pix), QIcon(pix)});
  list.SetImageCallback([](void*, CSortListCtrl*, int, void*) { return 1; }, nullptr);
  list.InsertOrSetItem(&owner.recs[0], 0, list.GetItemCount(), 0);
  list.InsertOrSetItem(&owner.recs[1], 1, list.GetItemCount(), CSortListCtrl::kImageCallback);
  EXPECT_TRUE(list.model()->data(list.model()->index(0, 0), Qt::DecorationRole).isValid());
  EXPECT_TRUE(list.model()->data(list.model()->index(1, 0), Qt::DecorationRole).isValid());
  list.InsertOrSetItem(&owner.recs[1], 1, list.GetItemCount(), 5);  // no such image
  EXPECT_FALSE(list.model()->data(list.model()->index(1, 0), Qt::DecorationRole).isValid());
}

}  // namespace

// A shown column is never narrower than its heading, whoever sizes it; a
// wider width stays, a hidden column stays hidden, and the owner's stored
// and default widths are left as they are.
TEST_F(SortListLayoutTest, ShownColumnsKeepTheirHeadingsWhole) {
  CSortHeaderCtrl* h = list.SortHeader();
  std::array<int, 20> narrow{5, 1, 0, -3, 200};
  list.SetColumnLayout(narrow, 1, defaults, 5);
  const int nameWidth = h->HeadingWidth(0);
  ASSERT_GT(nameWidth, 5);
  EXPECT_EQ(h->ColumnWidth(0), nameWidth) << "a stored width narrower than the heading";
  EXPECT_EQ(h->ColumnWidth(1), h->HeadingWidth(1));
  EXPECT_EQ(h->ColumnWidth(3), 0) << "hidden stays hidden";
  EXPECT_EQ(h->ColumnWidth(4), 200) << "a wider width is kept";
  EXPECT_EQ(narrow[0], 5) << "the stored value is not rewritten by applying it";
  EXPECT_EQ(defaults[1], 40);

  struct Case {
    const char* what;
    std::function<void()> act;
    int column;
  } cases[] = {
      {"dragged narrower", [&] { h->resizeSection(4, 3); }, 4},
      {"set by the owner", [&] { list.SetColumnWidth(1, 2); }, 1},
      {"inserted narrow", [&] { list.InsertColumn(5, "Max Clients", CSortListCtrl::AlignLeft, 10); }, 5},
      {"inserted at the default width (no resize to notice)",
       [&] { list.InsertColumn(6, "A heading wider than the default", CSortListCtrl::AlignLeft, h->defaultSectionSize()); },
       6},
      {"inserted between others at the default width",
       [&] { list.InsertColumn(1, "Another heading wider than the default", CSortListCtrl::AlignLeft, h->defaultSectionSize()); },
       1},
      {"heading renamed longer", [&] { list.SetColumnHeading(5, "A much longer heading"); }, 5},
      {"narrowed after the font grew (headings measured before are measured again)",
       [&] {
         QFont f = h->font();
         f.setPixelSize(QFontInfo(f).pixelSize() * 2);
         h->setFont(f);
         list.SetColumnWidth(2, 2);
       },
       2},
  };
  for (const Case& c : cases) {
    c.act();
    EXPECT_EQ(h->ColumnWidth(c.column), h->HeadingWidth(c.column)) << c.what;
    QRect section(0, 0, h->sectionSize(c.column), h->height());
    h->SetSortIndicator(c.column, true);  // the sort mark takes room too
    QString heading = list.model()->headerData(c.column, Qt::Horizontal).toString();
    const int room = h->HeadingTextRect(section, c.column).width();
    EXPECT_EQ(h->fontMetrics().elidedText(heading, Qt::ElideRight, room), heading) << c.what;
  }
  h->resizeSection(0, 0);  // dragged shut: hidden, as before
  EXPECT_EQ(h->ColumnWidth(0), 0);
  list.SaveColumnWidths();
  EXPECT_LT(narrow[0], 0);
}
