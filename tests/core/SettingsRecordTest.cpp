#include "core/SettingsRecord.h"
#include "BuildPaths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>

#include "core/GameDefinition.h"
#include "core/GuardRuleList.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsKeys.h"
#include "platform/AtomicFile.h"
#include "platform/Resolver.h"
#include "support/FifoGuard.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"

namespace {

class FakeResolver : public Resolver {
 public:
  std::optional<uint32_t> address;
  std::optional<uint32_t> ResolveIPv4(const std::string&) override { return std::nullopt; }
  std::optional<uint32_t> LocalAddress() override { return address; }
};

uint32_t Ip(unsigned a, unsigned b, unsigned c, unsigned d) {
  unsigned char bytes[4] = {static_cast<unsigned char>(a), static_cast<unsigned char>(b),
                            static_cast<unsigned char>(c), static_cast<unsigned char>(d)};
  uint32_t v;
  std::memcpy(&v, bytes, 4);
  return v;
}

class SettingsRecordTest : public ::testing::Test {
 protected:
  TempDir dir;
  ScopedSettingsFolder folder{dir.Path()};
  FakeResolver resolver;
  std::string IniPath() const { return dir.Path() + "/orv.ini"; }
  void WriteIni(const std::string& text) { std::ofstream(IniPath(), std::ios::binary) << text; }
  std::string ReadIni() const {
    std::string text;
    ReadWholeFile(IniPath(), text);
    return text;
  }
};

}  // namespace

TEST_F(SettingsRecordTest, FreshRecordHasEveryDefault) {
  resolver.address = Ip(127, 0, 0, 5);
  CSettingsRecord r(&resolver);
  r.Load();
  // Every table row's default is in the member it binds.
  for (const SettingKey& k : SettingsKeyTable()) {
    SCOPED_TRACE(k.name);
    if (k.flags & kKeyDynamic) continue;
    switch (k.kind) {
      case SettingKind::Int: EXPECT_EQ(k.Int(r), k.intDefault); break;
      case SettingKind::Text:
      case SettingKind::EscapedText: EXPECT_EQ(k.Text(r), k.textDefault); break;
      case SettingKind::List:
        for (int i = 0; i < k.size; ++i) EXPECT_EQ(k.List(r)[i], "");
        break;
      case SettingKind::Numbers:
        for (int i = 0; i < k.size; ++i) EXPECT_EQ(k.Numbers(r)[i], k.numbersDefault[i]);
        break;
    }
  }
  EXPECT_EQ(r.m_rcon_LogIP, "127.0.0.5");
  EXPECT_EQ(r.m_installFolder, dir.Path());
  EXPECT_EQ(r.m_modTable.count, 69);
  EXPECT_EQ(r.FindMod("Cstrike2"), 10);
  EXPECT_EQ(r.m_modTable.descriptions[r.FindMod("palisade")], "");
  EXPECT_EQ(r.m_mapHistory[1], "cs_italy");
  EXPECT_EQ(r.m_mapHistory[3], "de_dust");
  EXPECT_EQ(r.m_mapHistory[4], "");
  EXPECT_EQ(r.m_defServerListColumns[2], -80);
  EXPECT_EQ(r.m_restoreLogState, 1);
  EXPECT_EQ(r.m_vacFilter, 2);
  EXPECT_EQ(r.m_ORV_MasterS_IP, "") << "the maker's service is off by default";
  EXPECT_EQ(r.m_bannerAddress, "");
  // Construction seeds the league visibility, nothing else.
  EXPECT_EQ(ReadIni(), "[orv]\nLeaguesVisible_cstrike=4095\nLeaguesVisible_tfc=1\n");
}

TEST_F(SettingsRecordTest, NoLocalAddressGivesZeroAddressAndSetupFileGivesInstallFolder) {
  AtomicFile::Save(dir.Path() + "/ORV_SETUP.INI", "[orv]\nInstallPath=/opt/orv/\n");
  CSettingsRecord r(&resolver);
  EXPECT_EQ(r.m_rcon_LogIP, "0.0.0.0");
  EXPECT_EQ(r.m_installFolder, "/opt/orv");
}

TEST_F(SettingsRecordTest, LoadEdgeCases) {
  struct Case {
    const char* stored;
    int CSettingsRecord::*member;
    int expected;
  } cases[] = {
      {"PortAnz=2", &CSettingsRecord::m_PortAnz, 4},
      {"PortAnz=0", &CSettingsRecord::m_PortAnz, 4},
      {"PortAnz=-5", &CSettingsRecord::m_PortAnz, 4},
      {"PortAnz=30", &CSettingsRecord::m_PortAnz, 30},
      {"PortAnz=1000", &CSettingsRecord::m_PortAnz, 61},
      {"AutoPing=", &CSettingsRecord::m_AutoPing, 0},
      {"f_game=7", &CSettingsRecord::m_f_game, 7},
      {"adtimer=9", &CSettingsRecord::m_adtimer, 0},
      {"changeName_enable=1", &CSettingsRecord::m_changeName_enable, 0},
      {"rcon_usestat=1", &CSettingsRecord::m_rcon_usestat, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    WriteIni(std::string("[orv]\n") + c.stored + "\n");
    CSettingsRecord r(&resolver);
    r.Load();
    EXPECT_EQ(r.*c.member, c.expected);
  }
}

TEST_F(SettingsRecordTest, IrcAndMessengerTextsKeepTheirLineBreaks) {
  {
    CSettingsRecord r(&resolver);
    r.m_IRC_awayMsg1 = "first\r\nsecond";
    r.m_ICQ_MessagePW = "one\r\ntwo";
    ASSERT_TRUE(r.Save());
  }
  std::string text = ReadIni();
  EXPECT_NE(text.find("IRC_awayMsg1=first\\r\\nsecond\n"), std::string::npos);
  EXPECT_NE(text.find("ICQ_MessagePW=one\\r\\ntwo\n"), std::string::npos);
  CSettingsRecord r(&resolver);
  r.Load();
  EXPECT_EQ(r.m_IRC_awayMsg1, "first\r\nsecond");
  EXPECT_EQ(r.m_ICQ_MessagePW, "one\r\ntwo");
  EXPECT_EQ(r.m_ICQ_MessagePublic.find("I'm playing %GAME on %NAME \r\n(Address: %IPPORT)\r\n"), 0u);
}

TEST_F(SettingsRecordTest, BuddiesAreReadWholeAndDeletionShortensTheList) {
  const std::string longBuddy = "0\"\\\"" + std::string(5000, 'n');
  WriteIni("[orv]\nBuddyData00=" + longBuddy + "\nBuddyData01=b\nBuddyData02=c\nBuddyData03=\n"
           "BuddyTrackerGroups=17,2,\nBuddyList_Order=-1,-2,-3,17,\n");
  {
    CSettingsRecord r(&resolver);
    r.Load();
    EXPECT_EQ(r.m_buddyText, longBuddy + "\"\\\"b\"\\\"c\"\\\"");
    EXPECT_EQ(*r.m_buddyTrackerGroups, (std::vector<uint32_t>{17, 2}));
    EXPECT_EQ(r.m_buddyListOrder->size(), 4u);
    r.m_collectBuddies = [](CSettingsRecord& rec) { return std::vector<std::string>{rec.m_buddyData[0], "b"}; };
    ASSERT_TRUE(r.Save());
  }
  CSettingsRecord r(&resolver);
  r.Load();
  EXPECT_EQ(r.m_buddyData, (std::vector<std::string>{longBuddy, "b"}));
  EXPECT_NE(ReadIni().find("BuddyData02=\nBuddyData03=\n"), std::string::npos);
}

TEST_F(SettingsRecordTest, LaunchEntriesUserModsAndMapHistory) {
  WriteIni(
      "[orv]\n"
      "G_Mod00=cstrike\nG_Path00=/games/hl\nG_Dir00=/games\n"
      "G_Mod01=tfc\nG_Path01=\nG_Dir01=/games\n"
      "G_Mod02=dod\nG_Path02=/x\nG_Dir02=/y\n"
      "gamename00=mymod\ngamedesc00=\n"
      "gamename01=CSTRIKE\ngamedesc01=changed\n"
      "gamename02=\ngamename03=late\n"
      "mapname01=de_dust2\nmapname02=\n");
  CSettingsRecord r(&resolver);
  r.Load();
  EXPECT_EQ(r.m_modLaunchCount, 1);
  std::string path, folder;
  EXPECT_EQ(r.FindModLaunchEntry("CSTRIKE", path, folder), 0);
  EXPECT_EQ(path, "/games/hl");
  EXPECT_EQ(r.FindModLaunchEntry("tfc", path, folder), -1);
  EXPECT_EQ(r.m_modTable.count, 70);
  EXPECT_EQ(r.FindMod("mymod"), 69);
  EXPECT_EQ(r.m_modTable.descriptions[9], "CounterStrike");
  EXPECT_EQ(r.FindMod("late"), -1);
  EXPECT_EQ(r.m_mapHistory[1], "de_dust2");
  EXPECT_EQ(r.m_mapHistory[2], "");
  EXPECT_EQ(r.m_mapHistory[3], "") << "a built-in map must not reappear behind the stored end";

  ASSERT_TRUE(r.Save());
  std::string text = ReadIni();
  EXPECT_NE(text.find("G_Mod01=\nG_Path01=\nG_Dir01=\nG_Mod02=dod\n"), std::string::npos) << text;
  EXPECT_NE(text.find("gamename30=\ngamedesc30=\n"), std::string::npos);
  EXPECT_NE(text.find("gamename01=\ngamedesc01=\n"), std::string::npos);
}

TEST_F(SettingsRecordTest, AddModLimits) {
  CSettingsRecord r(&resolver);
  EXPECT_EQ(r.AddMod("", "x"), 0);
  EXPECT_EQ(r.AddMod("CSTRIKE", "other"), 9);
  EXPECT_EQ(r.m_modTable.descriptions[9], "CounterStrike");
  for (int i = 0; i < 30; ++i) EXPECT_EQ(r.AddMod("m" + std::to_string(i), ""), 69 + i);
  EXPECT_EQ(r.AddMod("one_too_many", ""), -1);
  EXPECT_EQ(r.m_modTable.count, 99);
}

TEST_F(SettingsRecordTest, SaveIsOneWriteAndKeepsForeignLines) {
  const std::string head =
      "; written by hand\n"
      "[orv]\n"
      " AutoPing = 0 ; comment after value\n"
      "unknownKey=stays\n"
      "autoping=5\n"
      "\n"
      "[Other Program]\n"
      "x = y\n";
  WriteIni(head);
  CSettingsRecord r(&resolver);
  r.Load();
  EXPECT_EQ(r.m_AutoPing, 0);
  IniStore& ini = SettingsFile();
  size_t before = ini.DiskWrites();
  ASSERT_TRUE(r.Save());
  EXPECT_EQ(ini.DiskWrites(), before + 1);
  std::string text = ReadIni();
  EXPECT_EQ(text.rfind("; written by hand\n[orv]\nAutoPing=0\nunknownKey=stays\nautoping=5\n", 0), 0u) << text;
  EXPECT_NE(text.find("\n\n[Other Program]\nx = y\n"), std::string::npos);
  struct stat st{};
  ASSERT_EQ(stat(IniPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A second load and save changes nothing.
  CSettingsRecord again(&resolver);
  again.Load();
  ASSERT_TRUE(again.Save());
  EXPECT_EQ(ReadIni(), text);
}

TEST_F(SettingsRecordTest, FreshStartWritesExactlyTheTabledKeys) {
  std::string fixture;
  ASSERT_TRUE(ReadWholeFile(std::string(ORV_TEST_DATA) + "/settings/fresh-orv-keys.txt", fixture));
  std::map<std::string, std::string> expected;
  size_t pos = 0;
  while (pos < fixture.size()) {
    size_t nl = fixture.find('\n', pos);
    std::string line = fixture.substr(pos, nl - pos);
    pos = nl == std::string::npos ? fixture.size() : nl + 1;
    if (line.empty() || line[0] == '#') continue;
    size_t eq = line.find('=');
    expected[line.substr(0, eq)] = line.substr(eq + 1);
  }
  resolver.address = Ip(127, 0, 0, 1);
  {
    CSettingsRecord r(&resolver);
    r.Load();
    ASSERT_TRUE(r.Save());
  }
  IniStore written(IniPath());
  std::map<std::string, std::string> actual;
  for (auto& [key, value] : written.Entries("orv")) actual[key] = value;

  for (auto& [key, value] : expected) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(actual.count(key)) << "not written";
    std::string want = value;
    if (want == "MASTER") want = GameDefinitions().MasterAddress(GameDefinitionTable::kHalfLife, 0);
    if (size_t credit = want.find("CREDIT"); credit != std::string::npos) {
      // The credit line is our own text: one further line.
      EXPECT_EQ(actual[key].substr(0, credit), want.substr(0, credit));
      std::string tail = actual[key].substr(std::min(credit, actual[key].size()));
      EXPECT_FALSE(tail.empty());
      EXPECT_EQ(tail.find("\\r\\n"), std::string::npos);
    } else {
      EXPECT_EQ(actual[key], want);
    }
  }
  for (auto& [key, value] : actual) EXPECT_TRUE(expected.count(key)) << "unexpected key " << key;
}

TEST_F(SettingsRecordTest, TextKeysKeepTheirBufferLimitsExceptTheUsersLists) {
  struct Case {
    const char* key;
    size_t stored;
    size_t loaded;
    std::string CSettingsRecord::*member;
  } cases[] = {
      {"f_maps", 300, 149, &CSettingsRecord::m_f_maps},
      {"tool1_path", 400, 299, &CSettingsRecord::m_tool1_path},
      {"HL_ingame_say", 600, 499, &CSettingsRecord::m_HL_ingame_say},
      {"ICQ_MessagePublic", 600, 449, &CSettingsRecord::m_ICQ_MessagePublic},
      {"IRC_awayMsg0", 600, 499, &CSettingsRecord::m_IRC_awayMsg0},
      {"rcon_messagesGuard", 6000, 6000, &CSettingsRecord::m_rcon_messagesGuard},
  };
  std::string text = "[orv]\n";
  for (const Case& c : cases) text += std::string(c.key) + "=" + std::string(c.stored, 'x') + "\n";
  text += "LastFiles00=" + std::string(300, 'y') + "\n";
  WriteIni(text);
  CSettingsRecord r(&resolver);
  r.Load();
  for (const Case& c : cases) EXPECT_EQ((r.*c.member).size(), c.loaded) << c.key;
  EXPECT_EQ(r.m_LastFiles[0].size(), 199u);
}

// The record parses its guard rules itself: no other layer has to be present
// for the stored rules to become the live list, and saving keeps their text.
TEST_F(SettingsRecordTest, GuardRulesLoadIntoTheLiveListAndSaveUnchanged) {
  const std::string stored = R"(1"\"admin"\"Exclamation"\"say yes"\"0"\"tk"\""\"kick #1)";
  WriteIni("[orv]\nrcon_messagesGuard=" + stored + "\n");
  CSettingsRecord r(&resolver);
  r.Load();
  r.Load();  // a second load replaces the list instead of leaking or doubling it
  ASSERT_NE(r.m_guardRules, nullptr);
  EXPECT_EQ(r.m_guardRules->enabled, 1);
  EXPECT_EQ(r.m_guardRules->word, "admin");
  EXPECT_EQ(r.m_guardRules->message, "Exclamation");
  EXPECT_EQ(r.m_guardRules->command, "say yes");
  ASSERT_NE(r.m_guardRules->next, nullptr);
  EXPECT_EQ(r.m_guardRules->next->enabled, 0);
  EXPECT_EQ(r.m_guardRules->next->word, "tk");
  EXPECT_EQ(r.m_guardRules->next->command, "kick #1");
  EXPECT_EQ(r.m_guardRules->next->next, nullptr);
  EXPECT_EQ(SerializeGuardRules(r.m_guardRules), stored);

  ASSERT_TRUE(r.Save().ok);
  EXPECT_NE(ReadIni().find("rcon_messagesGuard=" + stored + "\n"), std::string::npos) << ReadIni();
}

TEST_F(SettingsRecordTest, SaveReportsAFolderThatCannotBeWritten) {
  ScopedSettingsFolder missing(dir.Path() + "/missing");
  CSettingsRecord r(&resolver);
  r.Load();
  SaveResult result = r.Save();
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
}

// A folder or a FIFO named orv.ini: the start neither blocks nor overwrites it.
TEST_F(SettingsRecordTest, AnUnreadableFileIsReportedOnceAndNeverOverwritten) {
  struct Case {
    const char* what;
    std::function<bool(const std::string&)> make;
    unsigned type;
  } cases[] = {{"folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0700) == 0; }, S_IFDIR},
               {"fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, S_IFIFO}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(IniPath());
    ASSERT_TRUE(c.make(IniPath()));
    FifoGuard guard(IniPath());  // releases a reader stuck on the FIFO
    ScriptedPrompt prompt;
    CSettingsRecord r(&resolver);
    std::string error;
    ASSERT_TRUE(guard.Finishes([&] { error = r.Load(&prompt); })) << "the load waited for a writer";
    EXPECT_FALSE(error.empty());
    ASSERT_EQ(prompt.shown.size(), 1u) << "told once, not once per key";
    EXPECT_NE(prompt.shown[0].text.find(IniPath()), std::string::npos) << prompt.shown[0].text;
    EXPECT_EQ(r.m_PortAnz, 20) << "defaults kept";

    r.m_PortAnz = 33;
    SaveResult saved = r.Save();
    EXPECT_FALSE(saved.ok) << "a refused save is not a success";
    EXPECT_FALSE(saved.error.empty());
    EXPECT_FALSE(WriteSettingInt("PortAnz", 5)) << "the plain helpers pass the refusal on";
    struct stat st{};
    ASSERT_EQ(::stat(IniPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IFMT, c.type) << "left as it was";
  }
}

// The maker's addresses are off unless the user sets them; set ones are read
// whole and written back, empty ones never appear in the file.
TEST_F(SettingsRecordTest, WebAddressKeysAreLoadedAndWrittenOnlyWhenSet) {
  const std::string longUrl = "http://127.0.0.1/" + std::string(900, 'p');
  WriteIni("[orv]\nVersionCheckURL=http://127.0.0.1:8080/v/%s.txt\nBannerURL=" + longUrl +
           "\nPartner6URL=http://127.0.0.1/six\nPartner6Name=Six\nHelpURL=\nPAWebAddress=http://127.0.0.1/pa\n");
  CSettingsRecord r(&resolver);
  r.Load();
  EXPECT_EQ(r.m_versionCheckUrl, "http://127.0.0.1:8080/v/%s.txt");
  EXPECT_EQ(r.m_bannerAddress, longUrl);
  EXPECT_EQ(r.m_partnerUrl[5], "http://127.0.0.1/six");
  EXPECT_EQ(r.m_partnerName[5], "Six");
  EXPECT_EQ(r.m_partnerName[0], "");
  ASSERT_TRUE(r.Save());
  IniStore written(IniPath());
  std::map<std::string, std::string> actual;
  for (auto& [key, value] : written.Entries("orv")) actual[key] = value;
  EXPECT_EQ(actual["VersionCheckURL"], "http://127.0.0.1:8080/v/%s.txt");
  EXPECT_EQ(actual["BannerURL"], longUrl);
  EXPECT_EQ(actual["Partner6Name"], "Six");
  EXPECT_EQ(r.m_PAWebAddress, "http://127.0.0.1/pa");
  EXPECT_EQ(actual["PAWebAddress"], "http://127.0.0.1/pa");
  for (const char* key : {"WebsiteURL", "ForumURL", "Partner1URL", "Partner1Name", "PBWebAddress", "CDWebAddress",
                          "LogPluginWebAddress", "BlacklistRegisterURL"})
    EXPECT_FALSE(actual.count(key)) << key;
}
