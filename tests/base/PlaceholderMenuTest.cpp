#include "base/PlaceholderMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Labels(bool noTags, bool triggers, bool hasDefault) {
  std::vector<std::string> out;
  for (const PlaceholderMenuItem& item : BuildPlaceholderMenu(noTags, triggers, hasDefault))
    out.push_back(item.id == 0 ? "-" : std::string(item.label));
  return out;
}

const std::vector<std::string> kNine = {"%NAME",         "%GAME",     "%GAMEDIR", "%IP",     "%IPPORT",
                                        "%IPPORT_WOORV", "%PASSWORD", "%MAP",     "%PLAYERS"};
const std::vector<std::string> kTriggers = {"%PPASSWORD", "%TRIGGER_QUERIES", "%TRIGGER_QUERIES_GES",
                                            "%TRIGGER_TIME"};
const std::vector<std::string> kTags = {"<B> (bold)",  "<U> (underline)", "<P> (Plain)",  "<COLOR=1>",
                                        "<COLOR=1,0>", "<COLOR>",         "<R> (Reverse)"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(PlaceholderMenu, ItemsFollowTheThreeSwitches) {
  struct Case {
    bool noTags, triggers, hasDefault;
    std::vector<std::string> want;
  } cases[] = {
      {true, false, false, kNine},
      {false, false, false, Join({kNine, {"%TRIGGER_NAME", "-"}, kTags})},
      {true, true, false, Join({kNine, kTriggers, {"%TRIGGER_NAME"}})},
      {false, true, true, Join({{"Set to Default", "-"}, kNine, kTriggers, {"%TRIGGER_NAME", "-"}, kTags})},
      {true, false, true, Join({{"Set to Default", "-"}, kNine})},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Labels(c.noTags, c.triggers, c.hasDefault), c.want) << c.noTags << c.triggers << c.hasDefault;
}

TEST(PlaceholderMenu, CommandsAndCtrlKeysInsertTheirTexts) {
  EXPECT_EQ(PlaceholderTextForCommand(157), "<COLOR>");
  EXPECT_EQ(PlaceholderTextForCommand(155), "<COLOR=1>");
  EXPECT_EQ(PlaceholderTextForCommand(152), "<B>");
  EXPECT_EQ(PlaceholderTextForCommand(32990), "%MAP");
  EXPECT_EQ(PlaceholderTextForCommand(2079), "%TRIGGER_QUERIES_GES");
  EXPECT_EQ(PlaceholderTextForCommand(kSetToDefaultCommand), "");
  EXPECT_EQ(PlaceholderTextForCommand(0), "");
  EXPECT_EQ(PlaceholderTextForCommand(4711), "");

  const std::pair<char, const char*> keys[] = {{'B', "<BOLD>"},    {'K', "<COLOR>"}, {'O', "<PLAIN>"},
                                               {'R', "<REVERSE>"}, {'u', "<UNDERLINE>"}, {'A', ""}};
  for (auto [key, tag] : keys) EXPECT_EQ(TemplateTagForCtrlKey(key), tag) << key;
}

}  // namespace
