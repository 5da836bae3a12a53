#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "core/ui/RulesListLeagues.h"

TEST(RulesListLeagues, LeagueMenuItemsReplaceThePlaceholder) {
  QMenu menu;
  menu.addAction("keep")->setData(1);
  menu.addAction("placeholder")->setData(33201);
  LeagueMenuItems items;
  items.placeholderId = 33201;
  items.done = true;
  items.items = {{33265, "Cup", true}, {33266, "Open", false}};
  int ran = 0;
  EXPECT_EQ(ApplyLeagueMenuItems(menu, items, [&](int id) { ran = id; }), 2);
  const auto actions = menu.actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0]->text(), "Cup");
  EXPECT_TRUE(actions[0]->isChecked());
  EXPECT_EQ(actions[1]->text(), "Open");
  EXPECT_FALSE(actions[1]->isCheckable());
  EXPECT_EQ(actions[2]->text(), "keep");
  actions[1]->trigger();
  EXPECT_EQ(ran, 33266);
}
