#include <gtest/gtest.h>

#include "core/GameDefinition.h"
#include "core/GameDefinitionSections.h"
#include "core/IniStore.h"
#include "platform/AtomicFile.h"
#include "support/TempDir.h"

namespace {

std::string WriteIni(const TempDir& dir, const std::string& text) {
  std::string path = dir.Path() + "/orv.ini";
  EXPECT_TRUE(AtomicFile::Save(path, text).ok);
  return path;
}

TEST(GameSections, LoadOverridesTheBuiltInValues) {
  TempDir dir;
  std::string path = WriteIni(dir,
                              "[Half Life]\r\nGameFlags=256\r\nProgramFile=/games/hl/hl.sh\r\nWonIP1=127.0.0.31\r\n"
                              "ParamFlags=4294967295\r\n"
                              "[quake 3 arena]\r\nProtokoll=66\r\nWONManualIP=127.0.0.40\r\nWONManualPort=27951\r\n"
                              "[Quake2]\r\nConfigFile=" +
                                  std::string(300, 'c') + "\r\n");
  IniStore ini(path);
  GameDefinitionTable games;
  std::string master0 = games.MasterAddress(0, 0);
  LoadGameSections(ini, games);
  EXPECT_EQ(games[0].gameFlags, 256u);
  EXPECT_EQ(games[0].programFile, "/games/hl/hl.sh");
  EXPECT_EQ(games[0].paramFlags, 0xFFFFFFFFu);
  EXPECT_EQ(games.MasterAddress(0, 0), master0);  // missing keys keep the current value
  EXPECT_EQ(games.MasterAddress(0, 1), "127.0.0.31");
  EXPECT_EQ(games[2].protokoll, 66);  // section names match without case
  EXPECT_EQ(games[2].wonManualIp, "127.0.0.40");
  EXPECT_EQ(games[2].wonManualPort, 27951);
  EXPECT_EQ(games[2].gameFlags, 0x100u);
  EXPECT_EQ(games[1].configFile, std::string(254, 'c'));  // cut to the field
}

// A stored master address no master can have (broadcast, "this network",
// multicast) keeps the one the program knows; a host name is taken.
TEST(GameSections, UnusableStoredMasterAddressesAreNotTaken) {
  TempDir dir;
  std::string path = WriteIni(dir, "[Half Life]\nWonIP0=255.255.255.255\nWonIP1=0.1.2.3\nWonIP2=master.example\n");
  IniStore ini(path);
  GameDefinitionTable games;
  const std::string master0 = games.MasterAddress(0, 0), master1 = games.MasterAddress(0, 1);
  LoadGameSections(ini, games);
  EXPECT_EQ(games.MasterAddress(0, 0), master0);
  EXPECT_EQ(games.MasterAddress(0, 1), master1);
  EXPECT_EQ(games.MasterAddress(0, 2), "master.example");
}

TEST(GameSections, SaveAndLoadRoundTrip) {
  TempDir dir;
  std::string path = WriteIni(dir, "; mine\n[orv]\nAutoPing=1\n");
  {
    IniStore ini(path);
    GameDefinitionTable games;
    games[0].programDir = "/games/hl";
    games[0].gameFlags = 0x81;
    games[0].protokoll = -1;
    games[10].configFile = "autoexec.cfg";
    games.SetMasterAddress(0, 2, "127.0.0.32");
    SaveGameSections(ini, games);
    EXPECT_EQ(ini.DiskWrites(), 1u);  // one batch
    EXPECT_EQ(ini.GetString("Half Life", "Protokoll", ""), "4294967295");
    EXPECT_EQ(ini.GetString("Half Life", "WonIP2", ""), "127.0.0.32");
    EXPECT_FALSE(ini.Get("Quake2", "WonIP0").has_value());  // only the first game stores masters
  }
  IniStore ini(path);
  EXPECT_EQ(ini.GetString("orv", "AutoPing", ""), "1");
  GameDefinitionTable games;
  LoadGameSections(ini, games);
  EXPECT_EQ(games[0].programDir, "/games/hl");
  EXPECT_EQ(games[0].gameFlags, 0x81u);
  EXPECT_EQ(games[0].protokoll, -1);
  EXPECT_EQ(games[10].configFile, "autoexec.cfg");
  EXPECT_EQ(games.MasterAddress(0, 2), "127.0.0.32");
}

}  // namespace
