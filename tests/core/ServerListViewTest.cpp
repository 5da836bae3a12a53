#include "core/ServerListView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <set>

#include "core/CountryTable.h"
#include "core/FilterTree.h"
#include "core/IpCountryTree.h"
#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "platform/Clock.h"
#include "platform/DatagramSocket.h"
#include "platform/EventLoop.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"

namespace {

using namespace ServerColumn;

// View positions of the logical columns (the list shows them in another order).
constexpr int kViewName = 3, kViewMap = 4, kViewFree = 5, kViewPlayers = 6, kViewMax = 7, kViewPing = 8,
              kViewAddons = 9, kViewAddress = 10, kViewGame = 11, kViewCode = 1, kViewCountry = 2;

// A server that answered: named, on de_dust2, 5 of 16 players, secure.
ServerRecord Answered() {
  ServerRecord r;
  r.addressText = "127.0.0.5";
  r.ip = PackIPv4(127, 0, 0, 5);
  r.port = 27015;
  r.status = ServerStatus::kAnswered;
  r.infoAnswered = 1;
  r.info.hostName = "Alpha";
  r.info.map = "de_dust2";
  r.info.gameDir = "cstrike";
  r.players = 5;
  r.maxPlayers = 16;
  r.ping = 40;
  r.serverType = 'd';
  r.os = 'l';
  r.friendlyFire = 0;
  r.anticheatFlags = 0;
  r.flags = ServerFlag::kSecureKnown | ServerFlag::kSecure;
  return r;
}

struct Env {
  TempDir dir;
  Env() { setenv("ORV_HOME", dir.Path().c_str(), 1); }
  ~Env() { unsetenv("ORV_HOME"); }
};

struct ListFixture : ::testing::Test {
  Env env;
  CSettingsRecord settings;
  CIpCountryTree countries;
  CFilterTree tree;
  CServerListView view{settings, countries, &tree};
  int de = CountryIndexOfCode("DE");
  int us = CountryIndexOfCode("US");

  ListFixture() {
    const IpCountryRecord ranges[] = {
        {PackHost(127, 0, 0, 0), PackHost(127, 0, 0, 255), static_cast<uint16_t>(de)},
        {PackHost(127, 0, 1, 0), PackHost(127, 0, 1, 255), static_cast<uint16_t>(us)},
    };
    countries.Build(ranges);
    // Every filter off.
    for (auto& item : tree.m_items) item.enabled = 0;
    view.ReadFilterControls({&tree, 0, ""});
  }
  static uint32_t PackHost(int a, int b, int c, int d) {
    return (uint32_t(a) << 24) | (uint32_t(b) << 16) | (uint32_t(c) << 8) | uint32_t(d);
  }
};

// --- the filter predicate ---------------------------------------------------------

struct FilterCase {
  const char* what;
  std::function<void(CSettingsRecord&)> settings;
  std::function<void(ServerRecord&)> record;
  bool hidden;
};

TEST_F(ListFixture, FilterPredicateDecidesInItsOrder) {
  auto none = [](auto&) {};
  const FilterCase cases[] = {
      {"no filter shows an answered server", none, none, false},
      {"favourite always shown beats the map filter",
       [](CSettingsRecord& s) { s.m_filterFavouritesAlways = 1; s.m_f_maps = "cs_italy"; },
       [](ServerRecord& r) { r.favorite = 1; }, false},
      {"not a favourite: the map filter hides it",
       [](CSettingsRecord& s) { s.m_filterFavouritesAlways = 1; s.m_f_maps = "cs_italy"; }, none, true},
      {"favourites only hides the others", [](CSettingsRecord& s) { s.m_filterFavouritesOnly = 1; }, none, true},
      {"favourites only keeps favourites", [](CSettingsRecord& s) { s.m_filterFavouritesOnly = 1; },
       [](ServerRecord& r) { r.favorite = 1; }, false},
      {"\"Have to response\" hides a timed-out server", [](CSettingsRecord& s) { s.m_filterPing = 1; },
       [](ServerRecord& r) { r.status = ServerStatus::kTimedOut; }, true},
      {"\"Have to response\" hides a never-asked server (no ping)", [](CSettingsRecord& s) { s.m_filterPing = 1; },
       [](ServerRecord& r) { r = ServerRecord(); }, true},
      {"ping < 50 keeps 40", [](CSettingsRecord& s) { s.m_filterPing = 2; }, none, false},
      {"ping < 50 hides 51", [](CSettingsRecord& s) { s.m_filterPing = 2; }, [](ServerRecord& r) { r.ping = 51; },
       true},
      {"ping < 500 keeps 500", [](CSettingsRecord& s) { s.m_filterPing = 9; }, [](ServerRecord& r) { r.ping = 500; },
       false},
      {"anticheat filter hides unknown add-ons", [](CSettingsRecord& s) { s.m_filterAnticheat = 4; },
       [](ServerRecord& r) { r.anticheatFlags = AnticheatFlag::kUnknown; }, true},
      {"no AC tool: hides optional PunkBuster", [](CSettingsRecord& s) { s.m_filterAnticheat = 1; },
       [](ServerRecord& r) { r.anticheatFlags = 1; }, true},
      {"no AC tool: a guard alone passes", [](CSettingsRecord& s) { s.m_filterAnticheat = 1; },
       [](ServerRecord& r) { r.anticheatFlags = 0x80; }, false},
      {"AC optional hides PunkBuster required", [](CSettingsRecord& s) { s.m_filterAnticheat = 2; },
       [](ServerRecord& r) { r.anticheatFlags = 2; }, true},
      {"AC required keeps Cheating Death", [](CSettingsRecord& s) { s.m_filterAnticheat = 3; },
       [](ServerRecord& r) { r.anticheatFlags = 0x20; }, false},
      {"HLG + CD needs both bits", [](CSettingsRecord& s) { s.m_filterAnticheat = 6; },
       [](ServerRecord& r) { r.anticheatFlags = 0x80; }, true},
      {"PB + HLG: 0x82 passes", [](CSettingsRecord& s) { s.m_filterAnticheat = 10; },
       [](ServerRecord& r) { r.anticheatFlags = 0x82; }, false},
      {"PB + HLG: 0x83 is hidden", [](CSettingsRecord& s) { s.m_filterAnticheat = 10; },
       [](ServerRecord& r) { r.anticheatFlags = 0x83; }, true},
      {"a new server passes the answer filters",
       [](CSettingsRecord& s) {
         s.m_f_maps = "cs_italy";
         s.m_f_game = 2;
         s.m_filterServerType = 3;
         s.m_filterPassword = 3;
         s.m_filterMinPlayers = 10;
       },
       [](ServerRecord& r) { r.status = ServerStatus::kNew; }, false},
      {"no info answer passes the answer filters", [](CSettingsRecord& s) { s.m_filterMinPlayers = 10; },
       [](ServerRecord& r) { r.infoAnswered = 0; }, false},
      {"the map filter ignores case", [](CSettingsRecord& s) { s.m_f_maps = "DE_DUST2"; }, none, false},
      {"the mod filter compares the game directory",
       [](CSettingsRecord& s) { s.m_f_game = s.m_modTable.Find("valve"); }, none, true},
      {"the mod filter keeps its own mod (any case)",
       [](CSettingsRecord& s) { s.m_f_game = s.m_modTable.Find("cstrike"); },
       [](ServerRecord& r) { r.info.gameDir = "CStrike"; }, false},
      {"a mod index past the table hides", [](CSettingsRecord& s) { s.m_f_game = 5000; }, none, true},
      {"secure only hides an unknown state", [](CSettingsRecord& s) { s.m_vacFilter = 1; },
       [](ServerRecord& r) { r.flags = ServerFlag::kSecure; }, true},
      {"unsecure only hides a secure server", [](CSettingsRecord& s) { s.m_vacFilter = 2; }, none, true},
      {"HLTV only hides a dedicated server", [](CSettingsRecord& s) { s.m_filterServerType = 3; }, none, true},
      {"dedicated or HLTV keeps it", [](CSettingsRecord& s) { s.m_filterServerType = 4; }, none, false},
      {"Windows only hides a Linux server", [](CSettingsRecord& s) { s.m_filterOs = 2; }, none, true},
      {"no password hides a locked server", [](CSettingsRecord& s) { s.m_filterPassword = 1; },
       [](ServerRecord& r) { r.passwordMark = 'p'; }, true},
      {"known password keeps one we know", [](CSettingsRecord& s) { s.m_filterPassword = 2; },
       [](ServerRecord& r) { r.passwordMark = 'p'; r.joinPassword = "secret"; }, false},
      {"with password hides an open one", [](CSettingsRecord& s) { s.m_filterPassword = 3; }, none, true},
      {"hide empty servers", [](CSettingsRecord& s) { s.m_filterMinPlayers = 1; },
       [](ServerRecord& r) { r.players = 0; }, true},
      {"5 players min. keeps 5", [](CSettingsRecord& s) { s.m_filterMinPlayers = 5; }, none, false},
      {"hide full servers: an override of 12 with 12 players",
       [](CSettingsRecord& s) { s.m_filterFreeSlots = 1; },
       [](ServerRecord& r) { r.slotOverride = 12; r.players = 12; }, true},
      {"free public slots count before the maximum", [](CSettingsRecord& s) { s.m_filterFreeSlots = 2; },
       [](ServerRecord& r) { r.publicSlotsFree = 1; }, true},
      {"friendly fire on hides ff 0", [](CSettingsRecord& s) { s.m_friendlyFireFilter = 1; }, none, true},
      {"friendly fire off keeps ff 0", [](CSettingsRecord& s) { s.m_friendlyFireFilter = 2; }, none, false},
      {"friendly fire off keeps an unknown ff", [](CSettingsRecord& s) { s.m_friendlyFireFilter = 2; },
       [](ServerRecord& r) { r.friendlyFire = -1; }, false},
  };
  for (const FilterCase& c : cases) {
    view.ReadFilterControls({&tree, 0, ""});
    c.settings(settings);
    ServerRecord r = Answered();
    c.record(r);
    EXPECT_EQ(view.IsFilteredOut(&r, false), c.hidden) << c.what;
  }
  EXPECT_FALSE(view.IsFilteredOut(nullptr, false));
  // The show-all flag skips everything after the favourites.
  settings.m_filterPing = 1;
  ServerRecord timedOut = Answered();
  timedOut.status = ServerStatus::kTimedOut;
  EXPECT_FALSE(view.IsFilteredOut(&timedOut, true));
}

TEST_F(ListFixture, CountryFilterLooksUpCachesAndHonoursTheUnknownRow) {
  tree.m_countriesOn = 1;
  std::fill(std::begin(tree.m_countrySwitch), std::end(tree.m_countrySwitch), 1);
  tree.m_countrySwitch[us] = 0;
  tree.m_items[kFilterUnknownCountry].enabled = 0;

  ServerRecord german = Answered();
  ServerRecord american = Answered();
  american.ip = PackIPv4(127, 0, 1, 9);
  ServerRecord nowhere = Answered();
  nowhere.ip = PackIPv4(127, 0, 2, 1);

  EXPECT_FALSE(view.IsFilteredOut(&german, false));
  EXPECT_EQ(german.countryIndex, 2 * de) << "cached as twice the country";
  EXPECT_TRUE(view.IsFilteredOut(&american, false));
  EXPECT_EQ(american.countryIndex, 2 * us);
  EXPECT_TRUE(view.IsFilteredOut(&nowhere, false));
  EXPECT_EQ(nowhere.countryIndex, kCountryNone);
  tree.m_items[kFilterUnknownCountry].enabled = 1;
  EXPECT_FALSE(view.IsFilteredOut(&nowhere, false));

  // The cache is used as it stands (no second look-up).
  german.countryIndex = 2 * us;
  EXPECT_TRUE(view.IsFilteredOut(&german, false));
  tree.m_countriesOn = 0;
  EXPECT_FALSE(view.IsFilteredOut(&american, false));
}

TEST_F(ListFixture, FilterControlsAreCopiedIntoTheSettings) {
  auto choose = [&](int item, int value) { tree.m_items[item] = {value - 1, 1}; };
  choose(kFilterFavorits, 3);
  choose(kFilterPassword, 2);
  choose(kFilterDedicated, 4);
  choose(kFilterOs, 1);
  choose(kFilterMinPlayers, 6);
  choose(kFilterFreeSlots, 1);
  choose(kFilterFriendlyFire, 2);
  choose(kFilterVac, 1);
  choose(kFilterOthers, 9);
  choose(kFilterPing, 4);
  view.ReadFilterControls({&tree, 7, "  de_inferno"});
  EXPECT_EQ(settings.m_filterFavouritesAlways, 1);
  EXPECT_EQ(settings.m_filterFavouritesOnly, 1);
  EXPECT_EQ(settings.m_filterPassword, 2);
  EXPECT_EQ(settings.m_filterServerType, 4);
  EXPECT_EQ(settings.m_filterOs, 1);
  EXPECT_EQ(settings.m_filterMinPlayers, 6);
  EXPECT_EQ(settings.m_filterFreeSlots, 1);
  EXPECT_EQ(settings.m_friendlyFireFilter, 2);
  EXPECT_EQ(settings.m_vacFilter, 1);
  EXPECT_EQ(settings.m_filterAnticheat, 9);
  EXPECT_EQ(settings.m_filterPing, 4);
  EXPECT_EQ(settings.m_maxPingFilter, 150);
  EXPECT_EQ(settings.m_f_game, 7);
  EXPECT_EQ(settings.m_f_maps, "de_inferno");
  // Added once to the stored map history ("mapname01".. after the defaults).
  EXPECT_EQ(std::count(settings.m_mapHistory + 1, settings.m_mapHistory + kMapHistorySize, "de_inferno"), 1);
  view.ReadFilterControls({&tree, 7, "DE_INFERNO"});
  EXPECT_EQ(std::count_if(settings.m_mapHistory + 1, settings.m_mapHistory + kMapHistorySize,
                          [](const std::string& m) { return m == "de_inferno" || m == "DE_INFERNO"; }),
            1);

  struct {
    int f, p;
    int always, only, maxPing;
  } favPing[] = {{0, 0, 0, 0, 1000}, {1, 1, 1, 0, 1000}, {2, 2, 0, 1, 50},
                 {3, 8, 1, 1, 400},  {0, 9, 0, 0, 500},  {0, 10, 0, 0, 1000}};
  settings.m_TimeoutAll = 1000;
  for (const auto& c : favPing) {
    view.SetFavoritesAndPingFilters(c.f, c.p);
    EXPECT_EQ(settings.m_filterFavouritesAlways, c.always) << c.f;
    EXPECT_EQ(settings.m_filterFavouritesOnly, c.only) << c.f;
    EXPECT_EQ(settings.m_filterPing, c.p);
    EXPECT_EQ(settings.m_maxPingFilter, c.maxPing) << c.p;
  }
}

TEST(TextHistory, AddsOnceAndDropsTheOldestWhenFull) {
  std::string h[10];
  EXPECT_EQ(AddToTextHistory(h, "  de_dust"), "de_dust");
  EXPECT_EQ(AddToTextHistory(h, "DE_DUST"), "DE_DUST");
  EXPECT_EQ(h[0], "de_dust");
  EXPECT_EQ(h[1], "");
  EXPECT_EQ(AddToTextHistory(h, "   "), "");
  EXPECT_EQ(AddToTextHistory(h, "a b c", true), "abc");
  for (int i = 2; i < 10; ++i) AddToTextHistory(h, "m" + std::to_string(i));
  EXPECT_EQ(h[9], "m9");
  AddToTextHistory(h, "new");
  EXPECT_EQ(h[0], "abc");
  EXPECT_EQ(h[8], "m9");
  EXPECT_EQ(h[9], "new");
}

// --- cell texts -----------------------------------------------------------------

struct CellCase {
  const char* what;
  std::function<void(ServerRecord&)> record;
  int viewColumn;
  const char* text;
};

TEST_F(ListFixture, CellTextsOfEveryColumn) {
  auto none = [](ServerRecord&) {};
  const CellCase cases[] = {
      {"status has no text", none, 0, ""},
      {"name is the host name", none, kViewName, "Alpha"},
      {"alias before host name", [](ServerRecord& r) { r.alias = "Mine"; }, kViewName, "Mine"},
      {"no name: address and port", [](ServerRecord& r) { r.info.hostName.clear(); }, kViewName, "127.0.0.5:27015"},
      {"map", none, kViewMap, "de_dust2"},
      {"map with time left", [](ServerRecord& r) { r.timeLeft = "12:30"; }, kViewMap, "de_dust2 (12:30)"},
      {"free from the maximum", none, kViewFree, "11"},
      {"free public slots", [](ServerRecord& r) { r.publicSlotsFree = 3; }, kViewFree, " 3"},
      {"free with override 12 and 12 players", [](ServerRecord& r) { r.slotOverride = 12; r.players = 12; },
       kViewFree, " 0"},
      {"free with override 10 and 12 players", [](ServerRecord& r) { r.slotOverride = 10; r.players = 12; },
       kViewFree, " 0 (-2)"},
      {"free needs an answer", [](ServerRecord& r) { r.infoAnswered = 0; }, kViewFree, ""},
      {"players", none, kViewPlayers, " 5"},
      {"players need an answer", [](ServerRecord& r) { r.infoAnswered = 0; }, kViewPlayers, ""},
      {"maximum", none, kViewMax, "16"},
      {"maximum from the override", [](ServerRecord& r) { r.slotOverride = 12; }, kViewMax, "12"},
      {"maximum without an answer", [](ServerRecord& r) { r.infoAnswered = 0; r.maxPlayers = 8; }, kViewMax, " 8"},
      {"no maximum", [](ServerRecord& r) { r.maxPlayers = 0; }, kViewMax, ""},
      {"ping", none, kViewPing, "40"},
      {"ping 0 is empty", [](ServerRecord& r) { r.ping = 0; }, kViewPing, ""},
      {"unknown ping is empty", [](ServerRecord& r) { r.ping = kNoPing; }, kViewPing, ""},
      {"add-ons have no text", none, kViewAddons, ""},
      {"address", none, kViewAddress, "127.0.0.5:27015"},
      {"game", none, kViewGame, "cstrike"},
      {"country code", none, kViewCode, "DE"},
      {"country name", none, kViewCountry, "Germany"},
      {"no country", [](ServerRecord& r) { r.ip = PackIPv4(127, 0, 2, 1); }, kViewCountry, ""},
      {"a position past the columns", none, 12, ""},
  };
  for (const CellCase& c : cases) {
    ServerRecord r = Answered();
    c.record(r);
    EXPECT_EQ(view.GetServerCellText(&r, c.viewColumn), c.text) << c.what;
  }
  EXPECT_EQ(view.GetServerCellText(nullptr, kViewName), "");
}

TEST_F(ListFixture, DisplayRingKeepsTenTexts) {
  const char* first = view.StoreDisplayString("0");
  std::vector<const char*> more;
  for (int i = 1; i < 10; ++i) more.push_back(view.StoreDisplayString(std::to_string(i)));
  EXPECT_STREQ(first, "0") << "still valid after nine more";
  EXPECT_STREQ(more.back(), "9");
  const char* eleventh = view.StoreDisplayString("ten");
  EXPECT_EQ(eleventh, first) << "the eleventh call reuses the first string";
  EXPECT_STREQ(first, "ten");
}

// --- order ----------------------------------------------------------------------

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

struct OrderCase {
  const char* what;
  std::function<void(ServerRecord&)> a, b;
  int viewColumn;
  int expected;  // sign with the ascending flag clear
};

TEST(ServerListOrder, ComparatorPerColumn) {
  auto none = [](ServerRecord&) {};
  auto name = [](const char* n) { return [n](ServerRecord& r) { r.info.hostName = n; }; };
  auto status = [](int s) { return [s](ServerRecord& r) { r.status = s; }; };
  auto flags = [](uint32_t f) { return [f](ServerRecord& r) { r.anticheatFlags = f; }; };
  auto noInfo = [](ServerRecord& r) { r.infoAnswered = 0; };
  const OrderCase cases[] = {
      {"status: timed out before new", status(1), status(2), 0, -1},
      {"status: querying before answered", status(3), status(0), 0, -1},
      {"status: a buddy ranks above", [](ServerRecord& r) { r.flags |= ServerFlag::kTracker; }, none, 0, 1},
      {"name without case", name("alpha"), name("BETA"), kViewName, -1},
      {"alias is the name", [](ServerRecord& r) { r.alias = "Zed"; }, name("Beta"), kViewName, 1},
      {"unnamed: by address", [](ServerRecord& r) { r.info.hostName.clear(); r.addressText = "127.0.0.9"; },
       name("Zulu"), kViewName, 1},
      {"unnamed: then by port", [](ServerRecord& r) { r.info.hostName.clear(); r.port = 27016; },
       [](ServerRecord& r) { r.info.hostName.clear(); r.port = 27015; }, kViewName, 1},
      {"map: empty after non-empty", [](ServerRecord& r) { r.info.map.clear(); }, none, kViewMap, 1},
      {"map without case", [](ServerRecord& r) { r.info.map = "CS_ITALY"; }, none, kViewMap, -1},
      {"free: by value", [](ServerRecord& r) { r.players = 15; }, none, kViewFree, -1},
      {"free: no answer after", noInfo, [](ServerRecord& r) { r.players = 16; }, kViewFree, 1},
      {"free: an override counts as known", [](ServerRecord& r) { r.infoAnswered = 0; r.slotOverride = 20; }, none,
       kViewFree, 1},
      {"free: unknowns are equal", noInfo, noInfo, kViewFree, 0},
      {"players: by value", none, [](ServerRecord& r) { r.players = 6; }, kViewPlayers, -1},
      {"players: no answer after", noInfo, [](ServerRecord& r) { r.players = 0; }, kViewPlayers, 1},
      {"maximum: override wins", [](ServerRecord& r) { r.slotOverride = 10; }, none, kViewMax, -1},
      {"maximum: 0 after the others", [](ServerRecord& r) { r.maxPlayers = 0; }, none, kViewMax, 1},
      {"add-ons: equal words", flags(0x82), flags(0x82), kViewAddons, 0},
      {"add-ons: unknown first", flags(AnticheatFlag::kUnknown), flags(0), kViewAddons, -1},
      {"add-ons: CD required above optional", flags(0x20), flags(0x40), kViewAddons, 1},
      {"add-ons: Paladin above PunkBuster", flags(3), flags(2), kViewAddons, 1},
      {"add-ons: HLG beats a guard", flags(0x100), flags(0x80), kViewAddons, 1},
      {"add-ons: same rank, other words", flags(0x01), flags(0x05), kViewAddons, 1},
      {"address", [](ServerRecord& r) { r.addressText = "127.0.0.10"; }, none, kViewAddress, -1},
      {"address then port", [](ServerRecord& r) { r.port = 27016; }, none, kViewAddress, 1},
      {"game without case", [](ServerRecord& r) { r.info.gameDir = "Valve"; }, none, kViewGame, 1},
      {"country code by number", [](ServerRecord& r) { r.countryIndex = 10; },
       [](ServerRecord& r) { r.countryIndex = 4; }, kViewCode, 1},
      {"country code: unknown after", [](ServerRecord& r) { r.countryIndex = kCountryNone; },
       [](ServerRecord& r) { r.countryIndex = 4; }, kViewCode, 1},
      {"country code: unknowns equal", [](ServerRecord& r) { r.countryIndex = kCountryNone; },
       [](ServerRecord& r) { r.countryIndex = kCountryNotLooked; }, kViewCode, 0},
      {"country name by name", [](ServerRecord& r) { r.countryIndex = 2 * CountryIndexOfCode("US"); },
       [](ServerRecord& r) { r.countryIndex = 2 * CountryIndexOfCode("DE"); }, kViewCountry, 1},
      {"keep-order key", name("b"), name("a"), kKeepOrderKey, 0},
      {"ping: smaller first", [](ServerRecord& r) { r.ping = 20; }, none, kViewPing, -1},
      {"ping: unknown after", [](ServerRecord& r) { r.ping = kNoPing; }, [](ServerRecord& r) { r.ping = 900; },
       kViewPing, 1},
      {"no column: by address", [](ServerRecord& r) { r.addressText = "127.0.0.6"; }, none, -1, 1},
  };
  for (const OrderCase& c : cases) {
    ServerRecord a = Answered(), b = Answered();
    c.a(a);
    c.b(b);
    EXPECT_EQ(Sign(CServerListView::CompareServerRows(&a, &b, c.viewColumn, false)), c.expected) << c.what;
    EXPECT_EQ(Sign(CServerListView::CompareServerRows(&b, &a, c.viewColumn, false)), -c.expected) << c.what;
    // Ascending turns the order round, except where it never applies.
    const bool fixed = c.viewColumn == -1 || c.viewColumn == kKeepOrderKey;
    EXPECT_EQ(Sign(CServerListView::CompareServerRows(&a, &b, c.viewColumn, true)), fixed ? c.expected : -c.expected)
        << c.what << " ascending";
  }
  ServerRecord a = Answered(), b = Answered();
  EXPECT_EQ(CServerListView::CompareServerRows(nullptr, &b, kViewName, false), 0);
  b.flags |= ServerFlag::kSticky;
  for (int column : {-1, 0, kViewName, kViewPing, kViewAddress, kKeepOrderKey})
    for (bool ascending : {false, true})
      EXPECT_EQ(Sign(CServerListView::CompareServerRows(&a, &b, column, ascending)), 1) << column;
  // Equal pings stay equal in both directions.
  EXPECT_EQ(CServerListView::CompareServerRows(&a, &a, kViewPing, true), 0);
}

TEST(ServerListOrder, PingSortKeepsStickyOnTopAndSilentServersAtOneEnd) {
  std::vector<ServerRecord> records(6, Answered());
  const uint32_t pings[] = {80, kNoPing, 20, 50, kNoPing, 300};
  for (size_t i = 0; i < records.size(); ++i) records[i].ping = pings[i];
  records[5].flags |= ServerFlag::kSticky;
  for (bool ascending : {false, true}) {
    std::vector<ServerRecord*> rows;
    for (auto& r : records) rows.push_back(&r);
    ASSERT_TRUE(CServerListView::SortRows(rows, kViewPing, ascending, kKeepOrderKey));
    std::vector<uint32_t> got;
    for (auto* r : rows) got.push_back(r->ping);
    const std::vector<uint32_t> want = ascending ? std::vector<uint32_t>{300, kNoPing, kNoPing, 80, 50, 20}
                                                 : std::vector<uint32_t>{300, 20, 50, 80, kNoPing, kNoPing};
    EXPECT_EQ(got, want) << ascending;
  }
}

TEST(ServerListOrder, SortWithoutColumnUsesTheKeyOrNothing) {
  std::vector<ServerRecord> records(3, Answered());
  records[0].addressText = "127.0.0.9";
  records[1].addressText = "127.0.0.1";
  records[2].addressText = "127.0.0.5";
  std::vector<ServerRecord*> rows{&records[0], &records[1], &records[2]};
  const auto before = rows;
  EXPECT_FALSE(CServerListView::SortRows(rows, -1, true, -1));
  EXPECT_TRUE(CServerListView::SortRows(rows, -1, true, kKeepOrderKey));
  EXPECT_EQ(rows, before) << "the default key keeps the order";
  EXPECT_TRUE(CServerListView::SortRows(rows, kViewAddress, false, kKeepOrderKey));
  EXPECT_EQ(rows[0]->addressText, "127.0.0.1");
  EXPECT_EQ(rows[2]->addressText, "127.0.0.9");
}

// Named servers order by name, unnamed ones by address: not a consistent
// order across the two. The sort must stay in bounds, keep every row, and
// still order each consistent group.
TEST(ServerListOrder, MixedNamedAndUnnamedSortsSafely) {
  std::mt19937 rng(7);
  std::vector<ServerRecord> records(3000, Answered());
  for (size_t i = 0; i < records.size(); ++i) {
    ServerRecord& r = records[i];
    r.addressText = "127.0." + std::to_string(rng() % 256) + "." + std::to_string(rng() % 256);
    r.port = 27000 + static_cast<int>(rng() % 100);
    r.info.hostName = rng() % 3 == 0 ? std::string() : "srv " + std::to_string(rng() % 1000);
    if (rng() % 50 == 0) r.flags |= ServerFlag::kSticky;
  }
  for (bool ascending : {false, true}) {
    std::vector<ServerRecord*> rows;
    for (auto& r : records) rows.push_back(&r);
    std::shuffle(rows.begin(), rows.end(), rng);
    CServerListView::SortRows(rows, kViewName, ascending, kKeepOrderKey);
    std::set<ServerRecord*> seen(rows.begin(), rows.end());
    EXPECT_EQ(seen.size(), records.size());
    // Sticky rows lead.
    auto firstPlain = std::find_if(rows.begin(), rows.end(), [](auto* r) { return !(r->flags & ServerFlag::kSticky); });
    EXPECT_TRUE(std::none_of(firstPlain, rows.end(), [](auto* r) { return r->flags & ServerFlag::kSticky; }));
  }
  // Only named servers: a consistent order, so fully sorted.
  std::vector<ServerRecord*> named;
  for (auto& r : records)
    if (!r.info.hostName.empty() && !(r.flags & ServerFlag::kSticky)) named.push_back(&r);
  CServerListView::SortRows(named, kViewName, false, kKeepOrderKey);
  EXPECT_TRUE(std::is_sorted(named.begin(), named.end(), [](auto* a, auto* b) {
    return CServerListView::CompareServerRows(a, b, kViewName, false) < 0;
  }));
}

// --- the rebuild through the server manager --------------------------------------


struct ViewSpy : ServerManagerView {
  int resets = 0;
  void RowsReset() override { ++resets; }
};

TEST_F(ListFixture, ApplyFiltersRebuildsSortedRowsAndSetsTheRepaintFlag) {
  PollEventLoop loop;
  FakeClock clock;
  ScriptedPrompt prompt;
  ViewSpy spy;
  NoPingProgress progress;
  CServerTable table;
  CServerManager manager({loop, clock, prompt, spy, progress, table, PackIPv4(127, 0, 0, 1), {}}, settings);
  view.Attach(manager);

  const char* maps[] = {"de_dust2", "cs_italy", "de_dust2", "de_aztec", "de_dust2"};
  for (int i = 0; i < 5; ++i) {
    ServerRecord* r = manager.AddServer("127.0.0." + std::to_string(10 + i), 27015, PackIPv4(127, 0, 0, 10 + i), true);
    ASSERT_NE(r, nullptr);
    const ServerRecord base = Answered();
    r->status = base.status;
    r->infoAnswered = 1;
    r->info.map = maps[i];
    r->info.hostName = std::string(1, static_cast<char>('e' - i));  // e d c b a
    r->ping = 10u * (i + 1);
  }
  manager.SetSelectionMark(2);
  manager.TakeRepaintFlag();

  settings.m_f_maps = "DE_DUST2";
  view.sortColumn = kViewName;
  view.ascending = false;
  const int resetsBefore = spy.resets;
  manager.ApplyFilters(0);
  ASSERT_EQ(manager.ShownRows(), 3);
  EXPECT_EQ(manager.Rows()[0]->info.hostName, "a");
  EXPECT_EQ(manager.Rows()[1]->info.hostName, "c");
  EXPECT_EQ(manager.Rows()[2]->info.hostName, "e");
  // The selection stays on the server picked ("c"), now on another row.
  ASSERT_NE(manager.SelectedRecord(), nullptr);
  EXPECT_EQ(manager.SelectedRecord()->info.hostName, "c");
  EXPECT_EQ(manager.SelectionMark(), 1);
  EXPECT_TRUE(manager.TakeRepaintFlag());
  EXPECT_EQ(spy.resets, resetsBefore + 1) << "one refill of the list";

  // No sort column: the default key keeps the table's order.
  settings.m_f_maps.clear();
  view.sortColumn = -1;
  manager.ApplyFilters(0);
  std::vector<std::string> tableOrder;
  table.ForEach([&](ServerRecord& r) { tableOrder.push_back(r.info.hostName); });
  std::vector<std::string> shown;
  for (auto* r : manager.Rows()) shown.push_back(r->info.hostName);
  EXPECT_EQ(shown, tableOrder);
}

}  // namespace
