#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <cstdlib>
#include <memory>

#include "core/SettingsHelpers.h"
#include "core/ui/FilterTreeView.h"
#include "support/TempDir.h"

namespace {

// Answers value menus from a script instead of opening a popup.
class ScriptedView : public CFilterTreeView {
 public:
  using CFilterTreeView::CFilterTreeView;
  int answer = -1;
  int shownMenu = 0;
  int shownCurrent = -2;

 protected:
  int ChooseFromMenu(const FilterMenu& menu, int current, const QPoint&) override {
    shownMenu = menu.id;
    shownCurrent = current;
    return answer;
  }
};

class FilterTreeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model = std::make_unique<CFilterTree>();
    model->SetChangeHandler([this](int code) { changes.push_back(code); });
    view = std::make_unique<ScriptedView>(*model);
    view->resize(300, 2000);
    view->expandAll();
    view->show();
  }
  void Click(int row, bool onCheck, Qt::MouseButton button = Qt::LeftButton) {
    QTreeWidgetItem* item = view->ItemOfRow(row);
    ASSERT_NE(item, nullptr);
    view->scrollToItem(item);
    QRect check = view->CheckRect(item);
    QRect rect = view->visualItemRect(item);
    QPoint at = onCheck ? check.center() : QPoint(rect.right() - 4, rect.center().y());
    ASSERT_TRUE(rect.contains(at));
    QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), button, button, {});
    QApplication::sendEvent(view->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at), button, {}, {});
    QApplication::sendEvent(view->viewport(), &release);
    QApplication::processEvents();
  }
  Qt::CheckState State(const char* name) { return view->ItemOfRow(model->FindRow(name))->checkState(0); }
  QString Text(const char* name) { return view->ItemOfRow(model->FindRow(name))->text(0); }

  TempDir dir;
  ScopedSettingsFolder scope{dir.Path()};
  std::unique_ptr<CFilterTree> model;
  std::unique_ptr<ScriptedView> view;
  std::vector<int> changes;
};

TEST_F(FilterTreeViewTest, ShowsEveryRowWithItsTextAndMark) {
  int shown = 0;
  for (QTreeWidgetItemIterator it(view.get()); *it; ++it) ++shown;
  EXPECT_EQ(shown, static_cast<int>(model->Nodes().size()) - 1);
  EXPECT_EQ(view->topLevelItemCount(), 6);  // Favorits, Ping, Anticheat, Misc, Players, Countries
  EXPECT_EQ(Text("Password"), "known password");
  EXPECT_EQ(State("Password"), Qt::Checked);
  EXPECT_EQ(State("Favorits"), Qt::Unchecked);
  EXPECT_EQ(State("Misc"), Qt::PartiallyChecked);
  EXPECT_EQ(Text("Countries"), "Countries (disabled)");
  EXPECT_EQ(State("Countries"), Qt::Checked);
  if (const char* shot = std::getenv("ORV_SHOT")) view->grab().save(shot);
}

TEST_F(FilterTreeViewTest, ClickOnACheckBoxTogglesThroughTheModel) {
  Click(model->FindRow("Germany"), true);
  EXPECT_EQ(model->CountrySwitch(53), 0);
  EXPECT_EQ(State("Germany"), Qt::Unchecked);
  EXPECT_EQ(State("Countries"), Qt::PartiallyChecked);
  EXPECT_EQ(Text("Countries"), "Countries");
  Click(model->FindRow("Countries"), true, Qt::RightButton);
  EXPECT_EQ(State("Germany"), Qt::Unchecked);
  EXPECT_EQ(State("Europe"), Qt::Unchecked);
  EXPECT_EQ(changes, (std::vector<int>{kFilterChangeCode, kFilterChangeCode}));
  // A click on a heading's text changes nothing.
  Click(model->FindRow("Misc"), false);
  EXPECT_EQ(State("Misc"), Qt::PartiallyChecked);
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(FilterTreeViewTest, ClickOnAFilterTextOpensItsMenu) {
  view->answer = 8;
  Click(model->FindRow("OTHERS"), false);
  EXPECT_EQ(view->shownMenu, 2051);
  EXPECT_EQ(view->shownCurrent, 3);
  EXPECT_EQ(Text("OTHERS"), "PB required");
  EXPECT_EQ(State("OTHERS"), Qt::Checked);
  EXPECT_EQ(model->GetFilterValue(kFilterOthers), 9);
  view->answer = -1;  // menu dismissed
  Click(model->FindRow("Ping"), false);
  EXPECT_EQ(view->shownMenu, 2057);
  EXPECT_EQ(Text("Ping"), "Have to response");
  EXPECT_EQ(changes.size(), 1u);
}

}  // namespace
