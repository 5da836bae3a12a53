#include <gtest/gtest.h>

#include "core/GameDefinition.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"

TEST(SettingsRecordGames, SelectMasterServer) {
  TempDir dir;
  ScopedSettingsFolder folder(dir.Path());
  ScriptedResolver resolver;
  CSettingsRecord record(&resolver);
  const GameDefinitionTable& games = GameDefinitions();
  std::string address;
  int port = 0;

  record.m_MasterManual = 0;
  record.m_MasterSel = 1;
  record.SelectMasterServer(address, port);
  EXPECT_EQ(address, games.MasterAddress(0, 2));
  EXPECT_EQ(port, 27010);
  EXPECT_EQ(record.m_MasterSel, 1);

  record.m_MasterSel = 7;
  record.SelectMasterServer(address, port);
  EXPECT_EQ(address, games.MasterAddress(0, 0));
  EXPECT_EQ(record.m_MasterSel, 0);

  record.m_MasterManual = 1;
  record.m_MasterIP = "127.0.0.40";
  record.m_MasterPort = 27011;
  record.SelectMasterServer(address, port);
  EXPECT_EQ(address, "127.0.0.40");
  EXPECT_EQ(port, 27011);
}

TEST(SettingsRecordGames, ModLookUpsGoThroughTheSharedTable) {
  TempDir dir;
  ScopedSettingsFolder folder(dir.Path());
  ScriptedResolver resolver;
  CSettingsRecord record(&resolver);
  EXPECT_EQ(record.AddMod("CSTRIKE", "x"), record.FindMod("cstrike"));
  EXPECT_EQ(record.FindMod("Cstrike2"), 10);
  EXPECT_EQ(record.FindMod(""), -1);
}
