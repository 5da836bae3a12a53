// The buddy window's toolkit-free side: tree plan, images, texts, menu states
// and the join-password rule for a buddy's server.
#include "players/BuddyWindowPlan.h"

#include <gtest/gtest.h>

#include "core/LinkPassword.h"
#include "players/BuddyTrackerLink.h"
#include "support/FakeTracker.h"

namespace {

constexpr uint32_t Ip(unsigned a, unsigned b, unsigned c, unsigned d) { return a | b << 8 | c << 16 | d << 24; }

// A list with two nickname buddies and the tracker buddies of one reply.
CBuddyList ListWithTracker(const std::string& records, std::vector<uint32_t> groupPairs = {}) {
  CBuddyList list;
  list.groupPairs = std::move(groupPairs);
  EXPECT_TRUE(list.ParseBuddyList({"0\"\\\"Ann", "0\"\\\"Ben\"\\\"Benny"}));
  list.MergeTrackerBuddyList(std::string(24, '\0') + records, true, nullptr);
  return list;
}

std::vector<std::string> Texts(const std::vector<BuddyTreeRoot>& roots) {
  std::vector<std::string> t;
  for (const BuddyTreeRoot& r : roots) t.push_back(r.text);
  return t;
}

}  // namespace

TEST(BuddyWindowPlan, ImagesFollowHitsGroupAndTrackerState) {
  CBuddyList list = ListWithTracker(FakeTracker::BuddyEntry(7, 2, Ip(127, 0, 0, 5), 27015, "Srv", "", "Tom") +
                                        FakeTracker::BuddyEntry(8, 1, Ip(127, 0, 0, 5), 27015, "Srv", "", "Una"),
                                    {7, 1, 8, 2});
  BuddyRecord& ann = list.head.front();
  BuddyRecord& ben = *std::next(list.head.begin());
  AddBuddyHit(ann, Ip(127, 0, 0, 1), 27015, "one");
  // Ben's second server listens on port 2: for a nickname buddy that is a
  // port, not an online state.
  AddBuddyHit(ben, Ip(127, 0, 0, 1), 27015, "one");
  AddBuddyHit(ben, Ip(127, 0, 0, 2), 2, "");
  CBuddyList::SetGroup(ben, 3);
  struct Case {
    const BuddyRecord* buddy;
    int image;
  } cases[] = {
      {&ann, 4},                         // found, group 0
      {&ben, 7},                         // found, group 3, second hit port 2
      {list.FindTrackerBuddy(7), 28},    // tracker, online state 2, group 1
      {list.FindTrackerBuddy(8), 6},     // tracker, online state 1, group 2
  };
  for (const Case& c : cases) EXPECT_EQ(BuddyImage(*c.buddy), c.image) << c.buddy->nicknames[0];

  // The same tracker buddy offline shows image 2.
  list.MergeTrackerBuddyList(std::string(24, '\0') + FakeTracker::BuddyEntry(7, 0, 0, 0, "", "", "Tom"), true, nullptr);
  EXPECT_EQ(BuddyImage(*list.FindTrackerBuddy(7)), kBuddyOfflineImage);

  const std::vector<BuddyTreeRoot> roots = PlanBuddyTree(list, false);
  ASSERT_EQ(Texts(roots), (std::vector<std::string>{"Ann", "Ben", "Tom", "Una"}));
  ASSERT_EQ(roots[1].children.size(), 2u);
  EXPECT_EQ(roots[1].children[1].text, "127.0.0.2:2");
  EXPECT_EQ(roots[1].children[1].hitIndex, 1);
  EXPECT_EQ(roots[1].children[1].image, kBuddyChildImage);
  EXPECT_TRUE(roots[2].children.empty());
  EXPECT_EQ(BuddyStatusText(list), "4 Buddies (3 online)");
}

TEST(BuddyWindowPlan, OnlyPlayingHidesAndRestoresInListOrder) {
  CBuddyList list = ListWithTracker(FakeTracker::BuddyEntry(7, 1, 0, 0, "Srv", "", "Tom"));
  EXPECT_EQ(Texts(PlanBuddyTree(list, true)), (std::vector<std::string>{"Tom"}));
  AddBuddyHit(list.head.front(), Ip(127, 0, 0, 1), 27015, "one");
  EXPECT_EQ(Texts(PlanBuddyTree(list, true)), (std::vector<std::string>{"Ann", "Tom"}));
  EXPECT_EQ(Texts(PlanBuddyTree(list, false)), (std::vector<std::string>{"Ann", "Ben", "Tom"}));
}

TEST(BuddyWindowPlan, MenuStatesAndTexts) {
  CBuddyList list = ListWithTracker(FakeTracker::BuddyEntry(7, 1, 0, 0, "", "", "Tom"), {7, 4});
  const BuddyRecord* ben = &*std::next(list.head.begin());
  const BuddyRecord* tom = list.FindTrackerBuddy(7);
  struct Case {
    const char* name;
    const BuddyRecord* buddy;
    int flags;
    bool ready;
    BuddyMenuState want;
  } cases[] = {
      {"nickname buddy", ben, 4, true, {"Ben - Benny", true, true, true, false, true, true, true, 0}},
      {"tracker buddy", tom, 0, true, {"Tom (7)", false, true, true, true, false, true, true, 4}},
      {"tracker not ready", tom, 0, false, {"Tom (7)", false, true, false, false, false, true, true, 4}},
      {"no item", nullptr, 0, true, {"", false, false, true, false, false, false, false, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BuddyMenuState m = PlanBuddyMenu(c.buddy, c.flags, c.ready);
    EXPECT_EQ(m.title, c.want.title);
    EXPECT_EQ(m.onlyPlayingChecked, c.want.onlyPlayingChecked);
    EXPECT_EQ(m.scanEnabled, c.want.scanEnabled);
    EXPECT_EQ(m.addTrackerEnabled, c.want.addTrackerEnabled);
    EXPECT_EQ(m.detailsEnabled, c.want.detailsEnabled);
    EXPECT_EQ(m.editEnabled, c.want.editEnabled);
    EXPECT_EQ(m.deleteEnabled, c.want.deleteEnabled);
    EXPECT_EQ(m.groupsEnabled, c.want.groupsEnabled);
    EXPECT_EQ(m.checkedGroup, c.want.checkedGroup);
  }
  EXPECT_EQ(BuddyWindowTitle(0), "Buddy list");
  EXPECT_EQ(BuddyWindowTitle(4711), "Buddy list - 4711");
  int id = 4711;
  std::string password;
  StoredTrackerUser user(id, password);
  EXPECT_EQ(user.OwnUserId(), 0) << "no password: no tracker user";
  password = "secret";
  EXPECT_EQ(user.OwnUserId(), 4711);
  EXPECT_TRUE(user.Ready());
  EXPECT_EQ(BuddyDeleteQuestion("Ben"), "Are you sure you want to delete your buddy \"Ben\"?");
}

TEST(BuddyWindowPlan, ServerPasswordFromTheTrackerOnlyWhenSafe) {
  EXPECT_TRUE(IsSafeLinkPassword("abc 123!#'"));
  for (const char* bad : {"a\"b", "a\rb", "a\nb", "a\tb", "a\x7f"}) EXPECT_FALSE(IsSafeLinkPassword(bad)) << bad;

  const uint32_t ip = Ip(127, 0, 0, 5);
  CBuddyList list = ListWithTracker(FakeTracker::BuddyEntry(7, 1, ip, 27015, "Srv", "pw1", "Tom") +
                                    FakeTracker::BuddyEntry(8, 1, ip, 27015, "Srv", "x\" +exec evil", "Eve") +
                                    FakeTracker::BuddyEntry(9, 1, ip, 27015, "Srv", "", "Nil"));
  BuddyRecord nickname = list.head.front();
  nickname.nicknames[1] = "pw1";  // a nickname buddy's second nickname is no password
  struct Case {
    const BuddyRecord* buddy;
    const char* server;
    BuddyPasswordStep step;
  } cases[] = {
      {list.FindTrackerBuddy(7), "", BuddyPasswordStep::Take},
      {list.FindTrackerBuddy(7), "pw1", BuddyPasswordStep::Take},
      {list.FindTrackerBuddy(7), "old", BuddyPasswordStep::Ask},
      {list.FindTrackerBuddy(8), "", BuddyPasswordStep::Keep},
      {list.FindTrackerBuddy(9), "old", BuddyPasswordStep::Keep},
      {&nickname, "", BuddyPasswordStep::Keep},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecideBuddyPassword(*c.buddy, c.server), c.step) << c.buddy->nicknames[0] << " / " << c.server;
  EXPECT_EQ(BuddyPasswordQuestion(*list.FindTrackerBuddy(7), "old"),
            "You have saved a different server password (old) for this server. Tom uses pw1 as password.\n\n"
            "Press Yes to use the password of Tom, No to keep your old one!");
}

TEST(BuddyWindowPlan, EditPlayerRowsWriteTypesAndKeepGroup) {
  BuddyRecord buddy;
  buddy.SetNickname(0, "old", 2);
  buddy.SetNickname(4, "gone", 5);
  buddy.group = 4;
  ApplyBuddyNicknameRows(buddy, {{"a", 1}, {"b", 6}, {"c", 3}});
  EXPECT_EQ(buddy.nicknames[0], "a");
  EXPECT_EQ(buddy.nicknames[2], "c");
  EXPECT_EQ(buddy.nicknames[4], "");
  EXPECT_EQ(buddy.group, 4);
  const uint32_t flags = buddy.StoredFlags();
  EXPECT_EQ((flags >> 3) & 7, 1u);
  EXPECT_EQ((flags >> 7) & 7, 6u);
  EXPECT_EQ((flags >> 11) & 7, 3u);
  EXPECT_EQ((flags >> 19) & 7, 0u);
  EXPECT_EQ(BuddyNicknameRows(buddy).size(), 3u);
}

// The buddy window's frame goes beside the main window and stays on the
// screen's free area with the window manager's border counted.
TEST(BuddyWindowPlan, PlacementKeepsTheWholeFrameOnTheScreen) {
  const BuddyRect screen{0, 0, 1280, 800};
  struct Case {
    const char* what;
    BuddyRect main;
    int frameW, frameH;
    BuddyRect area;
    BuddyRect expected;
  } cases[] = {
      {"room on the right", {0, 0, 1000, 650}, 0, 0, screen, {1005, 75, 150, 300}},
      {"frame counted at the right edge", {0, 0, 1120, 650}, 10, 30, screen, {1280 - 160, 75, 160, 330}},
      {"main window at the right edge", {280, 100, 1000, 650}, 10, 30, screen, {1120, 175, 160, 330}},
      {"passes the bottom: moved up", {0, 600, 1000, 150}, 10, 30, screen, {1005, 800 - 330, 160, 330}},
      {"never left of or above the area", {-500, -400, 300, 200}, 0, 0, {100, 50, 1180, 750}, {100, 50, 150, 300}},
      {"a second screen to the right", {1300, 0, 800, 600}, 0, 0, {1280, 0, 1024, 768}, {2105, 75, 150, 300}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlaceBuddyWindow(c.main, 150, 300, c.frameW, c.frameH, c.area), c.expected) << c.what;
}
