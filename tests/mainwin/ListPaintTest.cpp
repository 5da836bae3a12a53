#include "mainwin/ListPaint.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/CountryTable.h"
#include "core/ServerPlayerTable.h"
#include "core/ServerRecord.h"

using namespace ListPaint;

TEST(ListPaint, AgeShadeSteps) {
  struct Case {
    int64_t now;
    int32_t answered;
    int alter;
    bool game;
    int grey;
  } cases[] = {
      {1000, 970, 3, false, 245},   // 30 s at 3 s a step
      {1000, 865, 3, false, 210},   // 135 s: the darkest
      {1000, 0, 3, false, 210},     // long ago stays there
      {1000, 866, 3, false, 211},
      {1000, 1000, 3, false, 255},  // answered at the repaint
      {1000, 1005, 3, false, 255},  // a clock that went back
      {1000, 970, 1, false, 255},   // "ServerAlter" below 2: no shading
      {1000, 970, 0, false, 255},
      {1000, 970, 10, false, 252},
      {1000, 970, 3, true, 255},    // a running game: no shading
  };
  for (const Case& c : cases) {
    const ServerPaintTime t{c.game, c.now, c.alter};
    EXPECT_EQ(AgeShadeGrey(t, c.answered), c.grey) << c.now - c.answered << " s, alter " << c.alter;
  }
}

TEST(ListPaint, ServerCellColours) {
  const ServerPaintTime fresh{false, 100, 3};
  ServerRecord r;
  r.lastAnswerTime = 100;
  struct Case {
    uint32_t favorite, flags;
    int players, drawId;
    uint32_t text;
  } cases[] = {
      {0, 0, 0, kDrawName, kBlack},
      {1, 0, 0, kDrawName, kFavoriteBlue},
      {0, 0, 3, kDrawName, kBlack},
      {0, 0, 3, kDrawClients, kPlayersGreen},
      {1, 0, 3, kDrawFree, kPlayersGreen},
      {0, ServerFlag::kFull, 3, kDrawMaxClients, kFullRed},
      {0, ServerFlag::kFull, 0, kDrawFree, kFullRed},
      {0, 0, 0, kDrawClients, kBlack},
      {0, ServerFlag::kFull, 3, kDrawPing, kBlack},
  };
  for (const Case& c : cases) {
    r.favorite = c.favorite;
    r.flags = c.flags;
    r.players = c.players;
    const CellColors got = ServerCellColors(r, c.drawId, fresh);
    EXPECT_EQ(got.text, c.text) << "id " << c.drawId << " fav " << c.favorite << " flags " << c.flags;
    EXPECT_EQ(got.back, kWhite);
  }
  r.lastAnswerTime = 70;
  EXPECT_EQ(ServerCellColors(r, kDrawName, fresh).back, 0xF5F5F5u);
  EXPECT_EQ(StatusStripFill(r), kWhite);
  r.favorite = 1;
  EXPECT_EQ(StatusStripFill(r), kFavoriteBlue);
}

TEST(ListPaint, DrawIdsOfTheColumns) {
  const int ids[] = {0, 10, 11, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (int column = 0; column < 12; ++column) EXPECT_EQ(ServerDrawId(column), ids[column]) << column;
  EXPECT_EQ(ServerDrawId(12), kDrawDefault);
  EXPECT_EQ(ServerDrawId(-1), kDrawDefault);
}

TEST(ListPaint, CountryFlagChoice) {
  const int de = CountryIndexOfCode("DE");
  const int ad = CountryIndexOfCode("AD");  // a country without a flag image
  ASSERT_GE(de, 0);
  ASSERT_LT(CountryFlag(ad), 0);
  FlagChoice c = CountryFlagChoice(static_cast<uint16_t>(2 * de));
  EXPECT_EQ(c.kind, FlagChoice::kImage);
  EXPECT_EQ(c.fileName, "de.png");
  EXPECT_EQ(c.code, "DE");
  c = CountryFlagChoice(static_cast<uint16_t>(2 * ad));
  EXPECT_EQ(c.kind, FlagChoice::kText);
  EXPECT_EQ(c.code, "AD");
  for (uint16_t none : {kCountryNotLooked, kCountryNone, uint16_t{481}})
    EXPECT_EQ(CountryFlagChoice(none).kind, FlagChoice::kNothing) << none;
}

namespace {
std::vector<int> Icons(const ServerRecord& r) {
  const StripIcons s = StatusStripIcons(r);
  return {s.icons.begin(), s.icons.begin() + s.count};
}
}  // namespace

TEST(ListPaint, StatusStripIcons) {
  using namespace StripIcon;
  struct Case {
    char password;
    uint8_t queryKind;
    uint32_t flags, anticheat;
    char os, type;
    std::vector<int> icons;
  } cases[] = {
      {0, 0, 0, AnticheatFlag::kUnknown, ' ', 0, {kAnticheatUnknown}},
      // Unknown anticheat: its guard bits are not read.
      {'p', 0, 0, AnticheatFlag::kUnknown, 'l', 'd', {kPassword, kAnticheatUnknown, kLinux, kDedicated}},
      {0, 1, ServerFlag::kSecure | ServerFlag::kSecureKnown, 0, 'w', 'l', {kSecureOn, kWindows, kListen}},
      {0, 1, ServerFlag::kSecureKnown, 0, ' ', 'p', {kSecureOff, kProxy}},
      {0, 1, ServerFlag::kSecure, 0, ' ', 0, {kSecureUnknown}},
      {0, 0, ServerFlag::kSecureKnown, 0, ' ', 0, {}},  // the secure icon only for queryKind 1
      {0, 0, 0, 1, ' ', 0, {kPunkBusterOptional}},
      {0, 0, 0, 2, ' ', 0, {kPunkBusterRequired}},
      {0, 0, 0, 3, ' ', 0, {kPaladinOptional}},
      {0, 0, 0, 4, ' ', 0, {kPaladinRequired}},
      {0, 0, 0, 5, ' ', 0, {}},
      {0, 0, 0, 0x20 | 2, ' ', 0, {kCheatingDeathRequired}},
      {0, 0, 0, 0x40 | 1, ' ', 0, {kCheatingDeathOptional}},
      {0, 0, 0, 0x80, ' ', 0, {kGuard}},
      {0, 0, 0, 0x180 | 2, ' ', 0, {kPunkBusterRequired, kHlGuard}},
      {'p', 1, ServerFlag::kSecure | ServerFlag::kSecureKnown, 0x20 | 0x100, 'l', 'd',
       {kPassword, kSecureOn, kCheatingDeathRequired, kHlGuard, kLinux, kDedicated}},
  };
  for (const Case& c : cases) {
    ServerRecord r;
    r.passwordMark = c.password;
    r.queryKind = c.queryKind;
    r.flags = c.flags;
    r.anticheatFlags = c.anticheat;
    r.os = c.os;
    r.serverType = c.type;
    EXPECT_EQ(Icons(r), c.icons) << "anticheat " << c.anticheat << " flags " << c.flags;
  }
}

TEST(ListPaint, StatusStripStopsAtTheFirstIconThatDoesNotFitWhole) {
  // Slots start at 3, 21, 39, ...; a slot fits while its left edge + 18 stays left of the right edge.
  struct Case {
    int icons, width, fitting;
  } cases[] = {{6, 0, 0},   {6, 21, 0},  {6, 22, 1},  {6, 39, 1},  {6, 40, 2},
               {6, 112, 6}, {6, 500, 6}, {2, 500, 2}, {0, 500, 0}, {6, -5, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(StatusStripFitting(c.icons, c.width), c.fitting) << c.icons << " icons, width " << c.width;
}

TEST(ListPaint, PlayerCellColours) {
  const PlayerEntryColors none;
  const PlayerEntryColors banned{true, true, 0x00AA00, 0x0000C0};
  const PlayerEntryColors friendly{true, false, 0x112233, 0x445566};
  const uint32_t plugin = PlayerItem::kFromPlugin;
  const uint32_t up = PlayerItem::kFragsUp, down = PlayerItem::kFragsDown;
  struct Case {
    uint32_t item;
    int column;
    PlayerEntryColors entry;
    uint32_t text, back;
  } cases[] = {
      {1, 0, none, kWhite, 0x2A2DBD},
      {1 | 8, 0, none, kWhite, 0x6669F9},
      {2, 0, none, kWhite, 0x6F1629},
      {2 | 8 | up, 0, none, kWhite, 0xAB5265},
      {3, 0, none, kBlack, kWhite},
      {0, 0, none, kBlack, kWhite},
      {plugin, 1, none, kBlack, kWhite},
      {plugin | up, 1, none, 0xFF0000, kWhite},
      {plugin | down, 2, none, 0x0000FF, kWhite},
      {plugin | down | (3u << 20), 1, none, 255 - 96, kWhite},
      {plugin | up | (7u << 20), 1, none, (255u - 224) << 16, kWhite},
      {0, 3, none, kNoPluginGrey, kWhite},
      {plugin, 3, none, kBlack, kWhite},
      {plugin, 4, banned, kBannedRed, kWhite},
      {0, 4, banned, kBannedRed, kWhite},
      {0, 4, friendly, kNoPluginGrey, kWhite},
      {0, 5, friendly, 0x112233, kWhite},
      {0, 6, friendly, 0x445566, kWhite},
      {plugin, 6, banned, 0x0000C0, kWhite},
      {plugin | up, 7, none, 0xFF0000, kWhite},
      {up, 7, none, kNoPluginGrey, kWhite},
  };
  for (const Case& c : cases) {
    const CellColors got = PlayerCellColors(c.item, c.column, c.entry);
    EXPECT_EQ(got.text, c.text) << std::hex << "item " << c.item << " column " << c.column;
    EXPECT_EQ(got.back, c.back) << std::hex << "item " << c.item << " column " << c.column;
  }
}
