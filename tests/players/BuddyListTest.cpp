#include "players/BuddyList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "core/IniStore.h"
#include "core/ServerRecord.h"
#include "core/ServerTable.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "platform/AtomicFile.h"
#include "support/FakeTracker.h"
#include "support/TempDir.h"

namespace {

constexpr uint32_t Ip(unsigned a, unsigned b, unsigned c, unsigned d) { return a | b << 8 | c << 16 | d << 24; }

BuddyRecord Nick(std::initializer_list<std::pair<const char*, int>> names, int group = 0) {
  BuddyRecord r;
  int i = 0;
  for (auto& [text, type] : names) r.SetNickname(i++, text, type);
  r.group = group;
  return r;
}

std::vector<int32_t> Order(const CBuddyList& list) {
  return std::vector<int32_t>(list.order.begin(), list.order.end());
}

std::vector<std::string> FirstNames(const CBuddyList& list) {
  std::vector<std::string> names;
  for (const BuddyRecord& r : list.head) names.push_back(r.nicknames[0]);
  return names;
}

}  // namespace

TEST(BuddyMatch, TypesAcceptTheirNames) {
  struct Case {
    const char* name;
    const char* nickname;
    int type;
    int expected;
  } cases[] = {
      {"Player", "er", kMatchEnds, 1},
      {"er", "er", kMatchEnds, 0},        // equal is not a suffix match
      {"erPlayer", "er", kMatchEnds, 1},  // a real suffix, though "er" also starts the name
      {"erPlay", "er", kMatchEnds, 0},
      {"PLAYER", "er", kMatchEnds, 1},
      {"PLAYER", "er", kMatchEnds | kMatchCaseSensitive, 0},
      {"Pl", "Pl", kMatchBegins, 1},
      {"Player", "Pl", kMatchBegins, 1},
      {"aPlayer", "Pl", kMatchBegins, 0},
      {"PLAYER", "lay", kMatchContains, 1},
      {"PLAYER", "lay", kMatchContains | kMatchCaseSensitive, 0},
      {"Player", "player", kMatchExact, 1},
      {"Player", "player", kMatchExact | kMatchCaseSensitive, 0},
      {"Player", "Playe", kMatchExact, 0},
      {"\xe9t\xe9", "\xc9T\xc9", kMatchExact, 1},  // Latin-1 letters fold too
      {"Player", "Player", 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.nickname + " / " + std::to_string(c.type));
    EXPECT_EQ(MatchNickname(c.name, c.nickname, c.type), c.expected);
  }
}

TEST(BuddyMatch, TypeTextsAndNicknameChecks) {
  EXPECT_EQ(MatchTypeText(0), "Match exactly");
  EXPECT_EQ(MatchTypeText(7), "Match end, case sensitive");
  EXPECT_EQ(CheckBuddyNickname("Player"), "");
  EXPECT_NE(CheckBuddyNickname("a\"\\\"b"), "");
  EXPECT_EQ(CheckBuddyNickname(std::string(600, 'x')), "");
  EXPECT_NE(CheckBuddyNickname(std::string(601, 'x')), "");
}

TEST(BuddyStore, StoredValuesTable) {
  struct Case {
    const char* value;
    uint8_t types[6];
    int group;
    const char* nick0;
    const char* nick5;
  } cases[] = {
      // Older values: types from bits 4i+3.., group from bits 13-15.
      {"0\"\\\"Al\"\\\"\"\\\"\"\\\"\"\\\"\"\\\"", {0, 0, 0, 0, 0, 0}, 0, "Al", ""},
      {"56\"\\\"Al\"\\\"\"\\\"\"\\\"\"\\\"\"\\\"", {7, 0, 0, 0, 0, 0}, 0, "Al", ""},
      {"8192\"\\\"Al\"\\\"\"\\\"\"\\\"\"\\\"\"\\\"Zed", {0, 0, 4, 0, 0, 0}, 1, "Al", "Zed"},
      {"50331648\"\\\"Al\"\\\"\"\\\"\"\\\"\"\\\"\"\\\"", {0, 0, 0, 0, 0, 6}, 0, "Al", ""},
      // Values we write: group in bits 27-29 behind the marker bit 30.
      {"1073985536\"\\\"Al\"\\\"b\"\\\"c\"\\\"d\"\\\"e\"\\\"f", {0, 0, 7, 7, 0, 0}, 0, "Al", "f"},
      {"1610856448\"\\\"Al\"\\\"b\"\\\"c\"\\\"d\"\\\"e\"\\\"f", {0, 0, 7, 7, 0, 0}, 4, "Al", "f"},
      // Damaged values: no separator gives flags 0 and no names; a cut one leaves the rest empty.
      {"123", {0, 0, 0, 0, 0, 0}, 0, "", ""},
      {"56\"\\\"Al", {7, 0, 0, 0, 0, 0}, 0, "Al", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    BuddyRecord r = ParseBuddyValue(c.value);
    for (int i = 0; i < kBuddyNicknames; ++i) EXPECT_EQ(r.matchTypes[i], c.types[i]) << i;
    EXPECT_EQ(r.group, c.group);
    EXPECT_EQ(r.nicknames[0], c.nick0);
    EXPECT_EQ(r.nicknames[5], c.nick5);
  }
}

TEST(BuddyStore, GroupAndTrackerPartLeaveTypesAlone) {
  CBuddyList list;
  BuddyRecord& r =
      list.AddNicknameBuddy(Nick({{"a", 1}, {"b", 2}, {"c", 7}, {"d", 7}, {"e", 5}, {"f", 6}}, 0));
  CBuddyList::SetGroup(r, 3);
  list.MergeTrackerBuddyList(std::string(24, '\0'), true, nullptr);
  const std::string stored = SerializeBuddy(&r);
  BuddyRecord back = ParseBuddyValue(stored);
  const uint8_t expected[6] = {1, 2, 7, 7, 5, 6};
  for (int i = 0; i < kBuddyNicknames; ++i) EXPECT_EQ(back.matchTypes[i], expected[i]) << i;
  EXPECT_EQ(back.group, 3);
  EXPECT_EQ(back.nicknames[3], "d");
  EXPECT_EQ(SerializeBuddy(&back), stored);
  EXPECT_EQ(SerializeBuddy(nullptr), "");
}

TEST(BuddyStore, CutValueLeavesNextBuddyIntact) {
  CBuddyList list;
  ASSERT_TRUE(list.ParseBuddyList({"0\"\\\"Cut", "8\"\\\"Next\"\\\"n2\"\\\"\"\\\"\"\\\"\"\\\""}));
  ASSERT_EQ(list.head.size(), 2u);
  EXPECT_EQ(FirstNames(list), (std::vector<std::string>{"Cut", "Next"}));
  EXPECT_EQ(list.head.back().matchTypes[0], 1);
  EXPECT_EQ(list.head.back().nicknames[1], "n2");
  EXPECT_EQ(list.head.front().nicknames[1], "");
}

TEST(BuddyStore, OrderRepair) {
  struct Case {
    std::vector<int32_t> stored;
    int buddies;
    std::vector<int32_t> expected;
  } cases[] = {
      {{}, 3, {-1, -2, -3}},
      {{-4, 0, -9, -1, -2}, 3, {-1, -2, -3}},
      {{77, -2, 55, -1}, 3, {77, -1, 55, -2, -3}},
      {{77, 0, 0}, 1, {77, -1}},
  };
  for (const Case& c : cases) {
    CBuddyList list;
    list.order.assign(c.stored.begin(), c.stored.end());
    std::vector<std::string> values(c.buddies, "0\"\\\"x\"\\\"\"\\\"\"\\\"\"\\\"\"\\\"");
    ASSERT_TRUE(list.ParseBuddyList(values));
    EXPECT_EQ(Order(list), c.expected);
  }
  CBuddyList untouched;
  untouched.order = {5, uint32_t(-1)};
  EXPECT_FALSE(untouched.ParseBuddyList({}));
  EXPECT_EQ(Order(untouched), (std::vector<int32_t>{5, -1}));
}

TEST(BuddyStore, SettingsSaveAndLoad) {
  TempDir dir;
  ScopedSettingsFolder folder(dir.Path());
  {
    CBuddyList list;
    CSettingsRecord settings;
    AttachBuddyList(settings, list);
    settings.Load();
    list.AddNicknameBuddy(Nick({{"Alpha", 0}, {"al", 6}}));
    list.AddNicknameBuddy(Nick({{"Beta", 3}}, 2));
    std::string reply =
        std::string(24, '\0') + FakeTracker::BuddyEntry(42, 1, Ip(127, 0, 0, 1), 27015, "srv", "pw", "Tracked");
    ASSERT_EQ(list.MergeTrackerBuddyList(reply, true, nullptr), 1);
    CBuddyList::SetGroup(*list.FindTrackerBuddy(42), 4);
    ASSERT_TRUE(settings.Save().ok);
    g_buddyList = nullptr;
  }
  std::string text;
  ASSERT_TRUE(ReadWholeFile(dir.Path() + "/orv.ini", text));
  EXPECT_NE(text.find("BuddyData00="), std::string::npos);
  EXPECT_NE(text.find("BuddyData01="), std::string::npos);
  EXPECT_NE(text.find("BuddyData02=\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("BuddyData03"), std::string::npos);
  EXPECT_EQ(text.find("Tracked"), std::string::npos);
  EXPECT_NE(text.find("BuddyTrackerGroups=42,4,"), std::string::npos) << text;
  EXPECT_NE(text.find("BuddyList_Order=-1,-2,42,"), std::string::npos) << text;

  CBuddyList list;
  CSettingsRecord settings;
  AttachBuddyList(settings, list);
  settings.Load();
  LoadBuddyListFromSettings(settings, list);
  g_buddyList = nullptr;
  EXPECT_EQ(FirstNames(list), (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(list.head.front().matchTypes[1], 6);
  EXPECT_EQ(list.head.back().group, 2);
  EXPECT_EQ(Order(list), (std::vector<int32_t>{-1, -2, 42}));
  EXPECT_EQ(list.groupPairs, (std::vector<uint32_t>{42, 4}));
}

// Every nickname the editor takes comes back whole after a save and a start;
// the ones that cannot are refused when they are entered, with a message
// that names the case. Each buddy holds the nickname beside neighbours that
// start or end with the separator's characters, and in the last slot.
TEST(BuddyStore, NicknamesComeBackWholeOrAreRefusedAtEntry) {
  struct Case {
    std::string nickname;
    const char* refusal;  // a word of the message, or null: taken
  } cases[] = {
      {"plain", nullptr},
      {"\"x", nullptr},
      {"x\"", nullptr},
      {"\\x", nullptr},
      {"x\\", nullptr},
      {"\"", nullptr},
      {"\\", nullptr},
      {"\\\"", nullptr},
      {"\\\"x", nullptr},
      {"\"\\x", nullptr},
      {"x\"\"", nullptr},
      {"x\\\\", nullptr},
      {"\"x\"", nullptr},
      {"'x'", nullptr},
      {" x ", nullptr},
      {"a\\r\\nb", "\\r\\n"},
      {"ab\"\\", "end"},
      {"\"\\", "end"},
      {"x\"\\\\\"\\", "end"},
      {"a\"\\\"b", "in a row"},
      {"\"\\\"", "in a row"},
      {"a\nb", "line break"},
      {"a\rb", "line break"},
  };
  const std::string neighbours[] = {"\\\"b", "a\"", "\""};
  TempDir dir;
  ScopedSettingsFolder folder(dir.Path());
  std::vector<const Case*> taken;
  {
    CBuddyList list;
    CSettingsRecord settings;
    AttachBuddyList(settings, list);
    settings.Load();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.nickname);
      const std::string problem = CheckBuddyNickname(c.nickname);
      if (c.refusal) {
        EXPECT_NE(problem.find(c.refusal), std::string::npos) << problem;
        continue;
      }
      EXPECT_EQ(problem, "");
      BuddyRecord r;
      const std::string slots[kBuddyNicknames] = {c.nickname, neighbours[0], c.nickname,
                                                  neighbours[1], neighbours[2], c.nickname};
      for (int i = 0; i < kBuddyNicknames; ++i) r.SetNickname(i, slots[i], kMatchExact);
      list.AddNicknameBuddy(std::move(r));
      taken.push_back(&c);
    }
    ASSERT_TRUE(settings.Save().ok);
    g_buddyList = nullptr;
  }
  CBuddyList list;
  CSettingsRecord settings;
  AttachBuddyList(settings, list);
  settings.Load();
  LoadBuddyListFromSettings(settings, list);
  g_buddyList = nullptr;
  ASSERT_EQ(list.head.size(), taken.size());
  size_t i = 0;
  for (const BuddyRecord& r : list.head) {
    const std::string& n = taken[i++]->nickname;
    SCOPED_TRACE(n);
    EXPECT_EQ(r.nicknames[0], n);
    EXPECT_EQ(r.nicknames[1], neighbours[0]);
    EXPECT_EQ(r.nicknames[2], n);
    EXPECT_EQ(r.nicknames[3], neighbours[1]);
    EXPECT_EQ(r.nicknames[4], neighbours[2]);
    EXPECT_EQ(r.nicknames[5], n);
  }
}

TEST(BuddyHits, PlayersAnswerAddsRefreshesAndRemoves) {
  CBuddyList list;
  BuddyRecord& a = list.AddNicknameBuddy(Nick({{"Player", 0}, {"lay", 2}}));
  BuddyRecord& b = list.AddNicknameBuddy(Nick({{"Other", 1}}));
  QueryBuddyHooks& hooks = list;
  auto answer = [&](const char* address, int port, const char* server, std::vector<std::string> players) {
    hooks.MarkBuddyHitsStale(address, port);
    bool any = false;
    for (auto& p : players) any |= hooks.MatchPlayerToBuddies(p, address, port, server);
    hooks.RemoveStaleBuddyHits(address, port);
    return any;
  };
  EXPECT_TRUE(answer("127.0.0.1", 27015, "One", {"player", "x"}));
  EXPECT_TRUE(answer("127.0.0.2", 27016, "", {"Other"}));
  ASSERT_EQ(a.hitCount, 1);
  EXPECT_EQ(a.hitAddresses[0], Ip(127, 0, 0, 1));
  EXPECT_EQ(b.hitServerNames[0], "127.0.0.2:27016");
  EXPECT_FALSE(answer("127.0.0.1", 27015, "One renamed", {"x"}));
  EXPECT_EQ(a.hitCount, 0);
  EXPECT_EQ(b.hitCount, 1);
  EXPECT_TRUE(list.IsNicknameBuddyName("PLAYER"));
  EXPECT_FALSE(list.IsNicknameBuddyName("other"));
  for (int i = 0; i < 16; ++i) answer("127.0.1.1", 1000 + i, "s", {"Other"});
  EXPECT_EQ(b.hitCount, kBuddyMaxHits);
  EXPECT_EQ(b.hitPorts[kBuddyMaxHits - 1], 1012);
}

TEST(BuddyOrder, AddDeleteAndMove) {
  CBuddyList list;
  BuddyRecord& a = list.AddNicknameBuddy(Nick({{"A", 0}}));
  BuddyRecord& b = list.AddNicknameBuddy(Nick({{"B", 0}}));
  std::string reply = std::string(24, '\0') + FakeTracker::BuddyEntry(7, 0, 0, 0, "", "", "T");
  list.MergeTrackerBuddyList(reply, true, nullptr);
  BuddyRecord& t = *list.FindTrackerBuddy(7);
  BuddyRecord& c = list.AddNicknameBuddy(Nick({{"C", 0}}));
  EXPECT_EQ(Order(list), (std::vector<int32_t>{-1, -2, 7, -3}));
  list.MoveBuddyAfter(&a, &c);
  EXPECT_EQ(FirstNames(list), (std::vector<std::string>{"B", "T", "C", "A"}));
  EXPECT_EQ(Order(list), (std::vector<int32_t>{-1, 7, -2, -3}));
  list.MoveBuddyAfter(&c, &b);
  EXPECT_EQ(FirstNames(list), (std::vector<std::string>{"B", "C", "T", "A"}));
  EXPECT_EQ(Order(list), (std::vector<int32_t>{-1, -2, 7, -3}));
  list.MoveBuddyAfter(&t, &a);
  EXPECT_EQ(Order(list), (std::vector<int32_t>{-1, -2, -3, 7}));
  list.MoveBuddyAfter(&t, &t);
  list.MoveBuddyAfter(nullptr, &a);
  EXPECT_TRUE(list.DeleteBuddy(&c));
  EXPECT_EQ(FirstNames(list), (std::vector<std::string>{"B", "A", "T"}));
  EXPECT_EQ(Order(list), (std::vector<int32_t>{-1, -2, 7}));
  EXPECT_FALSE(list.DeleteBuddy(&c));
}


TEST(BuddyTracker, MergePlacesUpdatesAndDrops) {
  CServerTable servers;
  ServerRecord* srv = servers.FindOrAdd("127.0.0.9", 27015, Ip(127, 0, 0, 9));
  ASSERT_TRUE(srv);
  CBuddyList list;
  list.order = {uint32_t(-1), 5, uint32_t(-2), 6};
  list.groupPairs = {6, 3};
  ASSERT_TRUE(list.ParseBuddyList({"0\"\\\"N1", "0\"\\\"N2"}));
  std::string reply(24, 'h');
  reply += FakeTracker::BuddyEntry(6, 1, Ip(127, 0, 0, 9), 27015, "Srv", "pw", "Six");
  reply += FakeTracker::BuddyEntry(0, 1, 0, 0, "", "", "ignored");
  reply += FakeTracker::BuddyEntry(5, 0, 0, 0, "", "", "Five");
  reply += FakeTracker::BuddyEntry(9, 1, 0, 0, "", "", "Nine");
  EXPECT_EQ(list.MergeTrackerBuddyList(reply, true, &servers), 3);
  EXPECT_EQ(FirstNames(list), (std::vector<std::string>{"N1", "Five", "N2", "Six", "Nine"}));
  EXPECT_EQ(Order(list), (std::vector<int32_t>{-1, 5, -2, 6, 9}));
  EXPECT_EQ(list.groupPairs, (std::vector<uint32_t>{6, 3, 5, 0, 9, 0}));
  BuddyRecord& six = *list.FindTrackerBuddy(6);
  EXPECT_EQ(six.group, 3);
  EXPECT_EQ(six.hitCount, 1);
  EXPECT_EQ(six.nicknames[1], "pw");
  EXPECT_EQ(six.hitServerNames[0], "Srv");
  EXPECT_EQ(six.hitPorts[1], 1);
  EXPECT_TRUE(srv->flags & ServerFlag::kTracker);

  // The next first part lacks Six: dropping it clears its server's mark.
  std::string next(24, 'h');
  next += FakeTracker::BuddyEntry(5, 0, 0, 0, "", "", "Five");
  next += FakeTracker::BuddyEntry(9, 1, 0, 0, "", "", "Nine");
  list.MergeTrackerBuddyList(next, true, &servers);
  std::vector<int32_t> removed;
  list.DropUnconfirmedTrackerBuddies(&servers, [&](const BuddyRecord& r) { removed.push_back(r.trackerUserId); });
  EXPECT_EQ(removed, (std::vector<int32_t>{6}));
  EXPECT_FALSE(srv->flags & ServerFlag::kTracker);
  EXPECT_EQ(FirstNames(list), (std::vector<std::string>{"N1", "Five", "N2", "Nine"}));
}

TEST(BuddyTracker, DamagedRepliesEndThePart) {
  const std::string good = FakeTracker::BuddyEntry(3, 1, 0, 0, "s", "", "Three");
  struct Case {
    std::string reply;
    int taken;
  } cases[] = {
      {"", 0},
      {std::string(24, '\0'), 0},
      {std::string(24, '\0') + good.substr(0, 5), 0},                      // cut in the fixed part
      {std::string(24, '\0') + good.substr(0, good.size() - 1), 0},        // last text never ends
      {std::string(24, '\0') + good + good.substr(0, 20), 1},              // a cut second record
      {std::string(24, '\0') + FakeTracker::BuddyEntry(0x80000000u, 1, 0, 0, "", "", "neg"), 0},
  };
  for (const Case& c : cases) {
    CBuddyList list;
    EXPECT_EQ(list.MergeTrackerBuddyList(c.reply, true, nullptr), c.taken) << c.reply.size();
    EXPECT_EQ(static_cast<int>(list.head.size()), c.taken);
  }
}
