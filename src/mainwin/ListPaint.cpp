#include "mainwin/ListPaint.h"

#include <algorithm>

#include "base/AsciiCase.h"
#include "core/CountryTable.h"
#include "core/ServerPlayerTable.h"
#include "core/ServerRecord.h"

namespace ListPaint {

namespace {

constexpr int kDrawIds[] = {kDrawDefault, kDrawFlag,  kDrawCountryName, kDrawName,         kDrawMap,     kDrawFree,
                            kDrawClients, kDrawMaxClients, kDrawPing,   kDrawStatusStrip, kDrawAddress, kDrawGame};
// Cached country values above this are "unknown" or "none".
constexpr int kLastCountryValue = 480;
constexpr int kMaxShadeSteps = 45;

uint32_t Grey(int g) {
  const auto v = static_cast<uint32_t>(g);
  return v | (v << 8) | (v << 16);
}

// Team colours of the name column: [team 1, team 2][lighter shade].
constexpr uint32_t kTeamBack[2][2] = {{0x2A2DBD, 0x6669F9}, {0x6F1629, 0xAB5265}};

}  // namespace

int ServerDrawId(int viewColumn) {
  return viewColumn >= 0 && viewColumn < static_cast<int>(std::size(kDrawIds)) ? kDrawIds[viewColumn] : kDrawDefault;
}

int AgeShadeGrey(const ServerPaintTime& time, int32_t lastAnswerTime) {
  if (time.runningGame || time.serverAlter < 2 || lastAnswerTime >= time.repaintTime) return 255;
  const int64_t steps = (time.repaintTime - lastAnswerTime) / time.serverAlter;
  return 255 - static_cast<int>(std::clamp<int64_t>(steps, 0, kMaxShadeSteps));
}

CellColors ServerCellColors(const ServerRecord& r, int drawId, const ServerPaintTime& time) {
  CellColors c;
  c.back = Grey(AgeShadeGrey(time, r.lastAnswerTime));
  if (r.favorite) c.text = kFavoriteBlue;
  if (drawId == kDrawFree || drawId == kDrawClients || drawId == kDrawMaxClients) {
    if (r.flags & ServerFlag::kFull)
      c.text = kFullRed;
    else if (r.players > 0)
      c.text = kPlayersGreen;
  }
  return c;
}

uint32_t StatusStripFill(const ServerRecord& r) { return r.favorite ? kFavoriteBlue : kWhite; }

FlagChoice CountryFlagChoice(uint16_t countryValue) {
  FlagChoice choice;
  if (countryValue > kLastCountryValue) return choice;
  const int index = countryValue / 2;
  choice.code = CountryCode(index);
  if (CountryFlag(index) < 0) {
    choice.kind = FlagChoice::kText;
    return choice;
  }
  choice.kind = FlagChoice::kImage;
  choice.fileName = AsciiLower(choice.code) + ".png";
  return choice;
}

StripIcons StatusStripIcons(const ServerRecord& r) {
  StripIcons out;
  auto add = [&out](int icon) { out.icons[static_cast<size_t>(out.count++)] = icon; };
  if (r.passwordMark == 'p') add(StripIcon::kPassword);
  if (r.queryKind == 1) {
    if ((r.flags & ServerFlag::kSecureKnown) && (r.flags & ServerFlag::kSecure))
      add(StripIcon::kSecureOn);
    else if (r.flags & ServerFlag::kSecureKnown)
      add(StripIcon::kSecureOff);
    else
      add(StripIcon::kSecureUnknown);
  }
  const uint32_t ac = r.anticheatFlags;
  if (ac == AnticheatFlag::kUnknown) {
    add(StripIcon::kAnticheatUnknown);  // and no guard icon: its bits mean nothing here
  } else {
    if (ac & AnticheatFlag::kCheatingDeathRequired) {
      add(StripIcon::kCheatingDeathRequired);
    } else if (ac & AnticheatFlag::kCheatingDeathOptional) {
      add(StripIcon::kCheatingDeathOptional);
    } else {
      switch (ac & AnticheatFlag::kKindMask) {
        case AnticheatFlag::kPunkBusterOptional: add(StripIcon::kPunkBusterOptional); break;
        case AnticheatFlag::kPunkBusterRequired: add(StripIcon::kPunkBusterRequired); break;
        case AnticheatFlag::kPaladinOptional: add(StripIcon::kPaladinOptional); break;
        case AnticheatFlag::kPaladinRequired: add(StripIcon::kPaladinRequired); break;
        default: break;
      }
    }
    if (ac & AnticheatFlag::kHlGuard)
      add(StripIcon::kHlGuard);
    else if (ac & AnticheatFlag::kGuard)
      add(StripIcon::kGuard);
  }
  if (r.os == 'l') add(StripIcon::kLinux);
  if (r.os == 'w') add(StripIcon::kWindows);
  switch (r.serverType) {
    case 'l': add(StripIcon::kListen); break;
    case 'd': add(StripIcon::kDedicated); break;
    case 'p': add(StripIcon::kProxy); break;
    default: break;
  }
  return out;
}

int StatusStripFitting(int iconCount, int width) {
  int fitting = 0;
  for (int x = kStripFirstOffset; fitting < iconCount && x + kStripSlotWidth < width; x += kStripSlotWidth) ++fitting;
  return fitting;
}

CellColors PlayerCellColors(uint32_t item, int column, const PlayerEntryColors& entry) {
  CellColors c;
  if (column == 0) {
    const uint32_t team = item & PlayerItem::kTeamMask;
    const int side = static_cast<int>(team & 3);
    if (side == 1 || side == 2) {
      c.text = kWhite;
      c.back = kTeamBack[side - 1][(team & 8) ? 1 : 0];
    }
    return c;
  }
  if (item & (PlayerItem::kFragsDown | PlayerItem::kFragsUp)) {
    const uint32_t age = (item >> PlayerItem::kAgeShift) & 7;  // bits 20-22
    const uint32_t b = static_cast<uint32_t>(std::max(0, 255 - 32 * static_cast<int>(age)));
    c.text = (item & PlayerItem::kFragsDown) ? b : b << 16;
  }
  if (column < 3) return c;
  if (column == 5) {
    c.text = entry.present ? entry.nameColor : kBlack;
  } else if (column == 6) {
    c.text = entry.present ? entry.commentColor : kBlack;
  } else if (column == 4 && entry.present && entry.banned) {
    c.text = kBannedRed;
  } else if (!(item & PlayerItem::kFromPlugin)) {
    c.text = kNoPluginGrey;
  }
  return c;
}

}  // namespace ListPaint
