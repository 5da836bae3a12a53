#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/GamePathLogic.h"
#include "core/ServerOptionsLogic.h"
#include "core/ServerRecord.h"
#include "core/ServerTable.h"
#include "platform/DatagramSocket.h"
#include "core/SettingsRecord.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"

namespace {

struct Home {
  TempDir dir;
  Home() { setenv("ORV_HOME", dir.Path().c_str(), 1); }
  ~Home() { unsetenv("ORV_HOME"); }
};

std::string Lowered(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool Offers(const std::vector<GamePathItem>& items, const std::string& dir) {
  return CGamePathLogic::FindItemStartingWith(items, dir + " (") >= 0;
}

}  // namespace

TEST(GamePathLogic, ModListChoiceAndChecks) {
  Home home;
  CSettingsRecord settings;
  ScriptedPrompt prompt;
  settings.m_modLaunch[0] = {"/games/hl", "/games/hl/hl_linux", "cstrike"};
  settings.m_modLaunchCount = 1;

  CGamePathLogic fresh(settings, prompt, 0);
  const auto items = fresh.Items();
  EXPECT_FALSE(Offers(items, "cstrike")) << "a mod with a launch entry is not offered for a new one";
  EXPECT_TRUE(Offers(items, "tfc"));
  EXPECT_EQ(static_cast<int>(items.size()), settings.m_modTable.count - 1);
  for (size_t i = 1; i < items.size(); ++i)
    EXPECT_LE(Lowered(items[i - 1].text), Lowered(items[i].text)) << "sorted without case";
  const int tfc = CGamePathLogic::FindItemStartingWith(items, "tfc (");
  EXPECT_EQ(items[tfc].text, "tfc (" + settings.m_modTable.descriptions[items[tfc].modIndex] + ")");
  fresh.ChooseItem(items[tfc]);
  EXPECT_EQ(fresh.modDir, "tfc");
  EXPECT_EQ(fresh.InitialSelection(items), -1);

  // A chosen program brings its folder; OK wants both.
  EXPECT_FALSE(fresh.Accept());
  EXPECT_EQ(prompt.shown.back().text, "Please enter an Path!!");
  fresh.ProgramChosen("/games/tfc/hl_linux");
  EXPECT_EQ(fresh.workingDir, "/games/tfc");
  fresh.FolderChosen("");
  EXPECT_FALSE(fresh.Accept());
  EXPECT_EQ(prompt.shown.back().text, "Please enter a working directory!!");
  fresh.FolderChosen("/games");
  EXPECT_TRUE(fresh.Accept());

  CGamePathLogic change(settings, prompt, 1);
  change.modDir = "cstrike";
  const auto all = change.Items();
  EXPECT_EQ(static_cast<int>(all.size()), settings.m_modTable.count);
  ASSERT_GE(change.InitialSelection(all), 0);
  EXPECT_EQ(all[change.InitialSelection(all)].text.rfind("cstrike (", 0), 0u);
  change.ChooseItem(all[0]);
  EXPECT_EQ(change.modDir, "cstrike") << "mode 1 keeps its mod";
}

TEST(GamePathLogic, AddNewModAsksWhileTheTableHasRoom) {
  Home home;
  CSettingsRecord settings;
  ScriptedPrompt prompt;
  CGamePathLogic logic(settings, prompt, 0);
  const int before = settings.m_modTable.count;
  prompt.values = {std::string("mymod")};
  EXPECT_EQ(logic.AddNewMod(), "mymod");
  ASSERT_EQ(prompt.valueRequests.size(), 1u);
  EXPECT_EQ(prompt.valueRequests[0].caption, "Add a new (unknown) Mod");
  EXPECT_EQ(prompt.valueRequests[0].prompt, "Please enter the Mod's Dir :");
  ASSERT_EQ(settings.m_modTable.count, before + 1);
  EXPECT_EQ(settings.m_modTable.descriptions[before], "UserDefined");
  EXPECT_TRUE(Offers(logic.Items(), "mymod"));

  prompt.values = {std::nullopt};
  EXPECT_EQ(logic.AddNewMod(), "") << "cancelled";
  EXPECT_EQ(settings.m_modTable.count, before + 1);

  while (settings.m_modTable.count < ModTable::kMaxEntries)
    settings.AddMod("m" + std::to_string(settings.m_modTable.count), "x");
  prompt.values = {std::string("late")};
  EXPECT_EQ(logic.AddNewMod(), "");
  EXPECT_EQ(prompt.valueRequests.size(), 2u) << "a full table asks nothing";
}

TEST(ServerOptionsLogic, DefaultKeysPasswordsAndSlots) {
  CServerTable table;
  auto add = [&table](uint8_t last) -> ServerRecord& {
    return *table.FindOrAdd("127.0.0." + std::to_string(last), 27015, PackIPv4(127, 0, 0, last));
  };
  // Never had plug-in keys, OK without passwords: both keys stay empty.
  ServerRecord& plain = add(1);
  {
    CServerOptionsLogic logic(ServerHold(table, plain), true, false);
    EXPECT_EQ(plain.adminModKey, "eq-tqjk") << "construction writes the defaults into the record";
    EXPECT_EQ(plain.clanModKey, "_ki_jo");
    EXPECT_EQ(logic.adminModKey, "eq-tqjk");
    logic.Accept();
  }
  EXPECT_EQ(plain.adminModKey, "");
  EXPECT_EQ(plain.clanModKey, "");

  // Cancel: the defaults that construction wrote stay.
  ServerRecord& cancelled = add(2);
  { CServerOptionsLogic logic(ServerHold(table, cancelled), false, false); }
  EXPECT_EQ(cancelled.adminModKey, "eq-tqjk");
  EXPECT_EQ(cancelled.clanModKey, "_ki_jo");

  // A default key with a password, everything else written back.
  ServerRecord& r = add(3);
  r.infoAnswered = 1;
  r.players = 14;
  r.maxPlayers = 16;
  CServerOptionsLogic logic(ServerHold(table, r), true, true);
  logic.adminModPassword = "secret";
  logic.clanModKey = "_KI_JO";
  logic.joinPassword = "join";
  logic.rconPassword = "rc";
  logic.alias = "Our Server";
  logic.publicPassword = true;
  logic.slotOverride = 14;
  logic.Accept();
  EXPECT_EQ(r.adminModKey, "eq-tqjk");
  EXPECT_EQ(r.clanModKey, "") << "compared without case";
  EXPECT_EQ(r.joinPassword, "join");
  EXPECT_EQ(r.rconPassword, "rc");
  EXPECT_EQ(r.alias, "Our Server");
  EXPECT_EQ(r.publicPassword, 1);
  EXPECT_EQ(r.slotOverride, 14);
  EXPECT_TRUE(r.flags & ServerFlag::kFull) << "14 of 16 players with 14 public slots";

  CServerOptionsLogic again(ServerHold(table, r), true, false);
  again.slotOverride = 0;
  again.Accept();
  EXPECT_FALSE(r.flags & ServerFlag::kFull);

  ServerRecord& silent = add(4);
  silent.players = 20;
  CServerOptionsLogic unanswered(ServerHold(table, silent), false, false);
  unanswered.slotOverride = 4;
  unanswered.Accept();
  EXPECT_FALSE(silent.flags & ServerFlag::kFull) << "no info answer: the flag is left alone";
}
