#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "core/ServerManager.h"
#include "core/ServerPlayerTable.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "players/WonIDDatabase.h"
#include "support/FakeGameServer.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"

namespace {

const uint32_t kLoopback = PackIPv4(127, 0, 0, 1);

// The players list as the main window's list control would hold it.
struct RecordingList : PlayerListControl {
  struct Row {
    uint32_t item;
    int image;
  };
  std::vector<Row> rows;
  const ServerPlayerTable* table = nullptr;
  int selected = -1;
  int resorts = 0;
  int ItemCount() const override { return static_cast<int>(rows.size()); }
  std::string SelectedName() const override {
    return selected >= 0 && selected < ItemCount() ? table->ListText(rows[selected].item, 0) : std::string();
  }
  void SetItem(int row, int oldCount, uint32_t item, int image) override {
    if (row < oldCount && row < ItemCount())
      rows[row] = {item, image};
    else
      rows.insert(rows.begin() + std::min(row, ItemCount()), {item, image});
  }
  void DeleteItemsFrom(int row) override {
    if (row < ItemCount()) rows.resize(row);
  }
  void Resort() override { ++resorts; }
  void SelectName(const std::string& name) override {
    selected = -1;
    for (int i = 0; i < ItemCount(); ++i)
      if (table->ListText(rows[i].item, 0) == name) selected = i;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Row& r : rows) out.push_back(table->ListText(r.item, 0));
    return out;
  }
};

struct View : ServerManagerView {
  RecordingList* list = nullptr;
  PlayerListControl* PlayersList() override { return list; }
};

struct Progress : PingProgressRunner {
  void RunModal(PingProgress&) override {}
  void End() override {}
};

struct Fixture {
  TempDir dir;
  PollEventLoop loop;
  FakeClock clock;
  ScriptedPrompt prompt;
  MemoryClipboard clipboard;
  View view;
  Progress progress;
  RecordingList list;
  CServerTable servers;
  ServerPlayerTable players;
  std::unique_ptr<CSettingsRecord> settings;
  std::unique_ptr<CWonIDDatabase> db;
  std::unique_ptr<CServerManager> manager;

  Fixture() {
    setenv("ORV_HOME", dir.Path().c_str(), 1);
    settings = std::make_unique<CSettingsRecord>();
    settings->m_AutoPing = 0;
    settings->m_getwonids = 1;
    db = std::make_unique<CWonIDDatabase>(CWonIDDatabase::Services{prompt, clock, clipboard});
    db->SetAutoAddFlags(WonIDAutoAdd::kAll);
    CServerManager::Services s{loop, clock, prompt, view, progress, servers, kLoopback, {}};
    s.players = &players;
    manager = std::make_unique<CServerManager>(s, *settings);
    players.AttachDatabase(db.get());
    list.table = &players;
    view.list = &list;
  }
  ~Fixture() {
    manager.reset();
    players.AttachDatabase(nullptr);
    unsetenv("ORV_HOME");
  }
  void Answer(int mode, PlayerListTexts row) { manager->UpdatePlayerList(mode, row); }
  static PlayerListTexts Player(std::string name, std::string frags, std::string time = "00:01:00") {
    PlayerListTexts t;
    t.name = std::move(name);
    t.frags = std::move(frags);
    t.time = std::move(time);
    return t;
  }
  static PlayerListTexts Plugin(std::string name, std::string frags, std::string wonId, std::string ip = {}) {
    PlayerListTexts t;
    t.name = std::move(name);
    t.frags = std::move(frags);
    t.ping = "40";
    t.wonId = std::move(wonId);
    t.userId = "17";
    t.team = "1";
    t.ip = std::move(ip);
    return t;
  }
  // One update cycle with a players answer.
  void Cycle(const std::vector<PlayerListTexts>& rows) {
    Answer(1, {});
    for (const auto& r : rows) Answer(2, r);
    Answer(4, {});
  }
  uint32_t State(const std::string& name) const { return manager->PlayerRowState(players.FindRow(name)); }
};

}  // namespace

TEST(ServerPlayerList, FragsMarksAgeOutAfterFourFurtherUpdates) {
  Fixture fx;
  fx.Cycle({Fixture::Player("Alice", "10"), Fixture::Player("Bob", "5")});
  EXPECT_EQ(fx.State("Alice") & 0x06u, 0u) << "no mark without an earlier frags text";
  fx.Cycle({Fixture::Player("Alice", "12"), Fixture::Player("Bob", "4")});
  EXPECT_EQ(fx.State("Alice") & 0xF6u, 0x04u);
  EXPECT_EQ(fx.State("Bob") & 0xF6u, 0x02u);
  ASSERT_EQ(fx.list.rows.size(), 2u);
  EXPECT_TRUE(fx.list.rows[0].item & PlayerItem::kFragsUp);
  EXPECT_TRUE(fx.list.rows[1].item & PlayerItem::kFragsDown);
  for (uint32_t age : {0x10u, 0x20u, 0x30u, 0x40u}) {
    fx.Cycle({Fixture::Player("Alice", "12"), Fixture::Player("Bob", "4")});
    EXPECT_EQ(fx.State("Alice") & 0xF4u, 0x04u | age);
    EXPECT_EQ((fx.list.rows[0].item & PlayerItem::kAgeMask) >> PlayerItem::kAgeShift, age >> 4);
  }
  fx.Cycle({Fixture::Player("Alice", "12"), Fixture::Player("Bob", "4")});
  EXPECT_EQ(fx.State("Alice"), PlayerRowState::kSeen) << "gone after four further updates";
  EXPECT_EQ(fx.list.rows[0].item & (PlayerItem::kFragsUp | PlayerItem::kAgeMask), 0u);
  // A new change sets the mark again with the age cleared.
  fx.Cycle({Fixture::Player("Alice", "13"), Fixture::Player("Bob", "4")});
  EXPECT_EQ(fx.State("Alice") & 0xF4u, 0x04u);
}

TEST(ServerPlayerList, RowsFollowTheAnswersMatchedByName) {
  Fixture fx;
  // A full table drops the 101st player.
  std::vector<PlayerListTexts> many;
  for (int i = 0; i < 101; ++i) many.push_back(Fixture::Player("p" + std::to_string(i), "1"));
  fx.Cycle(many);
  EXPECT_EQ(fx.list.rows.size(), 100u);
  EXPECT_EQ(fx.players.FindRow("p100"), -1);

  // The players answer and a plug-in list fill one row; the plug-in adds identities.
  fx.Answer(0, {});
  fx.Answer(1, {});
  fx.Answer(2, Fixture::Player("Alice", "3", "00:10:00"));
  fx.Answer(3, Fixture::Plugin("Alice", "3", "123456"));
  fx.Answer(2, Fixture::Player("Bob", "1"));
  fx.Answer(4, {});
  ASSERT_EQ(fx.list.Names(), (std::vector<std::string>{"Alice", "Bob"}));
  const int alice = fx.players.FindRow("Alice");
  EXPECT_EQ(fx.players.texts[alice][PlayerColumn::Time], "00:10:00") << "an empty plug-in time keeps the answer's";
  EXPECT_EQ(fx.players.texts[alice][PlayerColumn::WonID], "123456");
  EXPECT_EQ(fx.players.texts[alice][PlayerColumn::UserId], "17");
  EXPECT_TRUE(fx.list.rows[0].item & PlayerItem::kFromPlugin);
  EXPECT_EQ(fx.list.rows[0].item & PlayerItem::kTeamMask, 1u);
  EXPECT_FALSE(fx.list.rows[1].item & PlayerItem::kFromPlugin);
  EXPECT_EQ(PlayerItemRow(fx.list.rows[1].item), fx.players.FindRow("Bob"));

  // Bob leaves: his row goes at the end of that update; the selection stays on Alice.
  fx.list.selected = 0;
  fx.Cycle({Fixture::Player("Alice", "4")});
  EXPECT_EQ(fx.list.Names(), (std::vector<std::string>{"Alice"}));
  EXPECT_EQ(fx.players.FindRow("Bob"), -1);
  EXPECT_EQ(fx.list.selected, 0);
  EXPECT_GT(fx.list.resorts, 0);

  // Mode 0 empties everything.
  fx.Answer(0, {});
  for (int r = 0; r < ServerPlayerTable::kRows; ++r) {
    EXPECT_TRUE(fx.players.IsFree(r));
    EXPECT_EQ(fx.manager->PlayerRowState(r), 0u);
  }
}

TEST(ServerPlayerList, AutoAddedEntriesAndImages) {
  Fixture fx;
  fx.Answer(1, {});
  fx.Answer(3, Fixture::Plugin("Alice", "1", "123456", "1.2.3.4:27005"));
  fx.Answer(3, Fixture::Plugin("Carol", "1", "0"));
  fx.Answer(4, {});
  WonIDEntry* won = fx.db->FindEntry(123456, 0);
  ASSERT_NE(won, nullptr);
  EXPECT_EQ(won->flags, WonIDFlag::kAutoAddWonID);
  EXPECT_EQ(won->names, ", Alice,");
  WonIDEntry* ip = fx.db->FindEntry(PackIPv4(1, 2, 3, 4), 1);
  ASSERT_NE(ip, nullptr) << "a seven-character address with a port tail gets its entry";
  EXPECT_EQ(ip->flags, WonIDFlag::kAutoAddIp);
  EXPECT_EQ(fx.db->CountEntries(), 2) << "WonID 0 is no WonID";
  const int alice = fx.players.FindRow("Alice");
  EXPECT_EQ(fx.players.wonIdEntry[alice], won);
  EXPECT_EQ(fx.players.ipEntry[alice], ip);
  const int icon = GroupIconIndex(fx.db->Groups()[6].icon);
  EXPECT_EQ(fx.list.rows[0].image, 2 + icon);
  EXPECT_EQ(fx.list.rows[1].image, 1) << "no database entry";
  EXPECT_EQ(fx.players.ListText(fx.list.rows[0].item, 5), "Alice");

  // The next answer finds the entries and only merges the new name.
  fx.Answer(1, {});
  fx.Answer(3, Fixture::Plugin("Alice2", "1", "123456"));
  fx.Answer(4, {});
  EXPECT_EQ(fx.db->CountEntries(), 2);
  EXPECT_EQ(won->names, ", Alice2, Alice,");

  // Nickname buddies get image 0.
  fx.manager->hooks.isNicknameBuddy = [](const std::string& n) { return n == "Alice2"; };
  fx.Answer(1, {});
  fx.Answer(3, Fixture::Plugin("Alice2", "1", "123456"));
  fx.Answer(4, {});
  EXPECT_EQ(fx.list.rows[0].image, 0);

  // "Do not add IP's" and auto-add off add nothing; a known entry is still linked.
  fx.db->SetAutoAddFlags(WonIDAutoAdd::kAll | WonIDAutoAdd::kNoIp);
  fx.Answer(0, {});
  fx.Answer(3, Fixture::Plugin("Dave", "1", "777", "5.6.7.8"));
  EXPECT_EQ(fx.db->FindEntry(PackIPv4(5, 6, 7, 8), 1), nullptr);
  EXPECT_NE(fx.db->FindEntry(777, 0), nullptr);
  fx.db->SetAutoAddFlags(WonIDAutoAdd::kRconOnly);
  fx.Answer(0, {});
  fx.Answer(3, Fixture::Plugin("Erin", "1", "888", "1.2.3.4"));
  EXPECT_EQ(fx.db->FindEntry(888, 0), nullptr);
  EXPECT_EQ(fx.players.ipEntry[fx.players.FindRow("Erin")], ip);
}

TEST(ServerPlayerList, WonIdTextsAreUnsigned32BitNumbers) {
  const struct {
    const char* text;
    std::optional<uint32_t> id;
  } cases[] = {
      {"123456", 123456u}, {"  42", 42u},           {"+7", 7u},           {"4294967294", 4294967294u},
      {"0", {}},           {"-1", {}},              {"4294967295", {}},   {"4294967296", {}},
      {"-5", {}},          {"99999999999999", {}},  {"", {}},             {"abc", {}},
      {"12abc", 12u},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseWonIdText(c.text), c.id) << c.text;

  // A wrapped text never lands on another player's entry.
  Fixture fx;
  fx.db->CreateEntry(1, WonIDFlag::kAutoAddWonID, "Other", "");
  fx.db->SetAutoAddFlags(0);
  fx.Answer(3, Fixture::Plugin("Wrap", "1", "4294967297"));
  EXPECT_EQ(fx.players.wonIdEntry[fx.players.FindRow("Wrap")], nullptr);
  EXPECT_EQ(fx.players.texts[fx.players.FindRow("Wrap")][PlayerColumn::WonID], "");
}

TEST(ServerPlayerList, PlayerAddresses) {
  const struct {
    const char* text;
    std::optional<uint32_t> ip;
  } cases[] = {
      {"1.2.3.4", PackIPv4(1, 2, 3, 4)},      {"1.2.3.4:27005", PackIPv4(1, 2, 3, 4)},
      {"10.20.30.40", PackIPv4(10, 20, 30, 40)}, {"1.2.3", {}},
      {"1.2.3.256", {}},                       {"loopback", {}},
      {"", {}},                                {":27005", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParsePlayerAddress(c.text), c.ip) << c.text;
}

TEST(ServerPlayerList, DatabaseLinksNeverOutliveTheirEntries) {
  Fixture fx;
  int repaints = 0;
  fx.players.onLinksChanged = [&] { ++repaints; };
  fx.Answer(3, Fixture::Plugin("Alice", "1", "123456", "1.2.3.4"));
  fx.Answer(4, {});
  const int row = fx.players.FindRow("Alice");
  WonIDEntry* first = fx.players.wonIdEntry[row];
  ASSERT_NE(first, nullptr);
  // A duplicate of the key takes over when the linked entry goes.
  WonIDEntry* duplicate = fx.db->CreateEntry(123456, 0, "Dup", "");
  fx.db->DeleteEntry(first);
  EXPECT_EQ(fx.players.wonIdEntry[row], duplicate);
  fx.db->DeleteEntry(duplicate);
  EXPECT_EQ(fx.players.wonIdEntry[row], nullptr);
  EXPECT_NE(fx.players.ipEntry[row], nullptr);
  EXPECT_EQ(fx.players.ListText(PackPlayerItem(0, row, "1"), 5), "Alice") << "the IP entry's names now";
  fx.db->Clear();
  EXPECT_EQ(fx.players.ipEntry[row], nullptr);
  EXPECT_EQ(repaints, 3);  // two deletions and the clear
  // Entries created again after a load are found again.
  fx.db->CreateEntry(123456, 2, "Back", "");
  fx.players.RelinkEntries();
  EXPECT_NE(fx.players.wonIdEntry[row], nullptr);
}

TEST(ServerPlayerList, PlayersListOrder) {
  EXPECT_LT(CompareListTexts("9", "10"), 0);
  EXPECT_LT(CompareListTexts("  9", "10"), 0) << "leading blanks dropped";
  EXPECT_LT(CompareListTexts("99999999999999999999999", "100000000000000000000000"), 0) << "no overflow";
  EXPECT_EQ(CompareListTexts("007", "7"), 0);
  EXPECT_EQ(CompareListTexts("alice", "ALICE"), 0);
  EXPECT_LT(CompareListTexts("alice", "Bob"), 0);
  EXPECT_LT(CompareListTexts("-1", "-2"), 0) << "signed texts compare as text";

  Fixture fx;
  fx.Answer(3, Fixture::Plugin("bob", "10", "1"));
  fx.Answer(3, Fixture::Plugin("Alice", "9", "2"));
  const uint32_t bob = PackPlayerItem(0, fx.players.FindRow("bob"), "1");
  const uint32_t alice = PackPlayerItem(0, fx.players.FindRow("Alice"), "1");
  EXPECT_GT(ComparePlayerRows(fx.players, bob, alice, 0, false), 0);
  EXPECT_GT(ComparePlayerRows(fx.players, bob, alice, 1, false), 0) << "frags 10 after 9";
  EXPECT_LT(ComparePlayerRows(fx.players, bob, alice, 1, true), 0) << "negated with the ascending flag";
  fx.db->FindEntry(1, 0)->comment = "a";
  fx.db->FindEntry(2, 0)->comment = "b";
  EXPECT_LT(ComparePlayerRows(fx.players, bob, alice, 6, false), 0) << "by database comment";
  EXPECT_EQ(ComparePlayerRows(fx.players, bob, alice, 7, false), 0) << "same user id";
}

TEST(ServerPlayerList, LoopbackServerOverSeveralCycles) {
  Fixture fx;
  fx.settings->m_getwonids = 0;
  fx.settings->m_getPelluxWonids = 1;
  fx.manager->Options().getPelluxWonIds = true;
  FakeGameServer server(fx.loop);
  server.rules.push_back({"plx_port", std::to_string(server.PelluxPort())});
  server.rules.push_back({"plx_status", "1"});
  server.rules.push_back({"pellux_version", "0.4b (MM)"});
  ServerRecord* record = fx.manager->AddServer("127.0.0.1", server.Port(), kLoopback, true);
  fx.manager->SetSelectionMark(0);
  auto poll = [&] {
    ASSERT_TRUE(fx.manager->Socket(0)->StartDetailQuery(record, 0));
    fx.loop.RunUntil([&] { return fx.manager->Socket(0)->GetPending() == 0; }, 3000);
    if (fx.manager->Socket(0)->GetPending() == 0 && fx.manager->Socket(0)->Record())
      fx.manager->OnQueryFinished(*record, 0, true);
  };
  poll();  // learns the Pellux port from the rules
  ASSERT_EQ(fx.list.Names(), (std::vector<std::string>{"Alice", "Bob"}));
  server.players[0].frags = 15;
  server.identities[0].frags = 15;
  poll();
  ASSERT_EQ(fx.list.Names(), (std::vector<std::string>{"Alice", "Bob"})) << "one row per player from both answers";
  const int alice = fx.players.FindRow("Alice");
  EXPECT_EQ(fx.players.texts[alice][PlayerColumn::Frags], "15");
  EXPECT_EQ(fx.players.texts[alice][PlayerColumn::WonID], "123456");
  EXPECT_TRUE(fx.manager->PlayerRowState(alice) & PlayerRowState::kFragsUp);
  EXPECT_TRUE(fx.manager->PlayerRowState(alice) & PlayerRowState::kFromPlugin);
  ASSERT_NE(fx.db->FindEntry(123456, 0), nullptr);
  EXPECT_EQ(fx.db->FindEntry(123456, 0)->Group(), 6);
  EXPECT_EQ(fx.db->FindEntry(654321, 0)->Group(), 6);
  EXPECT_TRUE(fx.players.showIdentities);
  EXPECT_EQ(fx.players.ListText(fx.list.rows[0].item, 3), "40");

  server.players.pop_back();
  server.identities.pop_back();
  poll();
  EXPECT_EQ(fx.list.Names(), (std::vector<std::string>{"Alice"}));
  EXPECT_EQ(fx.db->CountEntries(), 2);
}

TEST(ServerPlayerList, LoopbackFriendsListAndAFullServer) {
  Fixture fx;
  fx.settings->m_getwonids = 1;
  fx.settings->m_getPelluxWonids = 0;
  fx.manager->Options().getWonIds = true;
  FakeGameServer server(fx.loop);
  server.behaviour.friends = true;
  ServerRecord* record = fx.manager->AddServer("127.0.0.1", server.Port(), kLoopback, true);
  fx.manager->SetSelectionMark(0);
  auto poll = [&] {
    ASSERT_TRUE(fx.manager->Socket(0)->StartDetailQuery(record, 0));
    fx.loop.RunUntil([&] { return fx.manager->Socket(0)->GetPending() == 0; }, 3000);
    if (fx.manager->Socket(0)->Record()) fx.manager->OnQueryFinished(*record, 0, true);
  };
  poll();  // the friends plug-in is asked once the server's info is known
  poll();
  ASSERT_EQ(fx.list.Names(), (std::vector<std::string>{"Alice", "Bob"}));
  const int bob = fx.players.FindRow("Bob");
  EXPECT_EQ(fx.players.texts[bob][PlayerColumn::WonID], "654321");
  EXPECT_EQ(fx.players.texts[bob][PlayerColumn::UserId], "18");
  EXPECT_EQ(fx.players.texts[bob][PlayerColumn::Team], "2");
  EXPECT_EQ(fx.list.rows[1].item & PlayerItem::kTeamMask, 2u);
  EXPECT_EQ(fx.db->FindEntry(654321, 0)->Group(), 6);

  // A full server: the 101st player of the answer is not shown.
  server.behaviour.friends = false;
  server.players.clear();
  for (int i = 0; i < 101; ++i) server.players.push_back({"player" + std::to_string(i), i, 10.0f});
  fx.Answer(0, {});
  poll();
  EXPECT_EQ(fx.list.rows.size(), 100u);
  EXPECT_EQ(fx.players.FindRow("player99"), 99);
  EXPECT_EQ(fx.players.FindRow("player100"), -1);
}
