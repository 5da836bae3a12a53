#pragma once
// What the main window's three lists draw in a cell: colours, the age shade,
// the country flag and the status icon strip. Toolkit-free, so the choices
// are tested as tables; the Qt delegates only carry them out. Colours are
// 0x00BBGGRR.
#include <array>
#include <cstdint>
#include <string>

struct ServerRecord;
struct WonIDEntry;

namespace ListPaint {

inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kFavoriteBlue = 0xFF0000;
inline constexpr uint32_t kFullRed = 0x0000CC;
inline constexpr uint32_t kPlayersGreen = 0x107005;

// Drawing ids of the server list's columns (by view column).
enum DrawId : int {
  kDrawDefault = 0,  // the status image
  kDrawName = 1,
  kDrawMap = 2,
  kDrawFree = 3,
  kDrawClients = 4,
  kDrawMaxClients = 5,
  kDrawPing = 6,
  kDrawStatusStrip = 7,
  kDrawAddress = 8,
  kDrawGame = 9,
  kDrawFlag = 10,
  kDrawCountryName = 11,
};
// Drawing id of a view column; columns beyond the twelve draw by default.
int ServerDrawId(int viewColumn);

// What the painter needs of the window besides the record.
struct ServerPaintTime {
  bool runningGame = false;   // a game runs: no shading
  int64_t repaintTime = 0;    // wall seconds of the last repaint (the tick sets it)
  int serverAlter = 3;        // "ServerAlter": seconds per grey step; below 2 no shading
};

// Background grey level (255 white down to 210) of a server answered at
// lastAnswerTime: one step per serverAlter seconds, at most 45 steps.
int AgeShadeGrey(const ServerPaintTime& time, int32_t lastAnswerTime);

struct CellColors {
  uint32_t text = kBlack;
  uint32_t back = kWhite;
};
// Colours of an ordinary server-list cell (every id but the flag; the strip's
// own fill is StatusStripFill).
CellColors ServerCellColors(const ServerRecord& record, int drawId, const ServerPaintTime& time);
// The status strip's fill: blue for a favourite, else white.
uint32_t StatusStripFill(const ServerRecord& record);

// The "Country" cell: nothing (unknown or no country), the country's short
// text (no flag image, or its file missing), or the flag image file.
struct FlagChoice {
  enum Kind { kNothing, kText, kImage } kind = kNothing;
  std::string code;      // "DE"
  std::string fileName;  // "de.png" for kImage
};
// countryValue is the record's cached country (twice the country index, or
// above 480 for unknown/none).
FlagChoice CountryFlagChoice(uint16_t countryValue);

// Status-strip icon numbers (images of the strip's icon set).
namespace StripIcon {
enum : int {
  kWindows = 0,
  kLinux = 1,
  kPassword = 2,
  kDedicated = 3,
  kListen = 4,
  kPunkBusterRequired = 5,
  kPunkBusterOptional = 6,
  kProxy = 7,
  kPaladinRequired = 8,
  kPaladinOptional = 9,
  kCheatingDeathRequired = 10,
  kCheatingDeathOptional = 11,
  kGuard = 12,
  kAnticheatUnknown = 13,
  kSecureOff = 14,
  kSecureUnknown = 15,
  kSecureOn = 16,
  kHlGuard = 17,
  kCount = 18,
};
}  // namespace StripIcon

inline constexpr int kStripIconSize = 16;
inline constexpr int kStripSlotWidth = 18;
inline constexpr int kStripFirstOffset = 3;

// The strip's icons in order (password, secure, anticheat, guard, system,
// server type), up to six; count says how many.
struct StripIcons {
  std::array<int, 6> icons{};
  int count = 0;
};
StripIcons StatusStripIcons(const ServerRecord& record);
// How many of the icons fit whole in a strip `width` pixels wide: drawing
// stops at the first slot whose left edge plus the slot width reaches the
// right edge.
int StatusStripFitting(int iconCount, int width);

// --- rules list: see RuleCellColor (core/RulesList.h).

// --- players list
inline constexpr uint32_t kBannedRed = 0x0000D0;
inline constexpr uint32_t kNoPluginGrey = 0x969696;

// The players-list row's database entry as its colours need it.
struct PlayerEntryColors {
  bool present = false;
  bool banned = false;
  uint32_t nameColor = 0;
  uint32_t commentColor = 0;
};
// Colours of a players-list cell from the row's item word.
CellColors PlayerCellColors(uint32_t itemWord, int column, const PlayerEntryColors& entry);

}  // namespace ListPaint
