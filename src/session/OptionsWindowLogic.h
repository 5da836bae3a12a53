#pragma once
// The options window without the window: its pages, the tree, what each start
// page opens, and the order OK applies the pages in.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

enum OptionsPageIndex : int {
  kOptGeneral = 0,
  kOptGames = 1,
  kOptTools = 2,
  kOptJoin = 3,
  kOptMessenger = 4,
  kOptIrc = 5,
  kOptScripts = 6,
  kOptIngame = 7,
  kOptIngame2 = 8,
  kOptRcon = 9,
  kOptExtended = 10,
};
inline constexpr int kOptionsPageCount = 11;

struct OptionsTreeItem {
  const char* text;
  int page;    // the item's data
  int parent;  // page of the parent item, -1 for a root item
};
// In insertion order.
inline constexpr OptionsTreeItem kOptionsTree[kOptionsPageCount] = {
    {"General Options", kOptGeneral, -1},  {"Game Options", kOptGames, -1},
    {"Anticheats / Tools", kOptTools, -1}, {"Action on game startup", kOptJoin, -1},
    {"Instant Messenger", kOptMessenger, kOptJoin}, {"IRC", kOptIrc, kOptJoin},
    {"mIRC/gIRC scripts", kOptScripts, kOptJoin},   {"InGame control", kOptIngame, kOptJoin},
    {"InGame control 2", kOptIngame2, kOptJoin},    {"Rcon", kOptRcon, -1},
    {"Extended Options", kOptExtended, -1},
};

// OK applies the pages in this order and stops at the first that fails.
inline constexpr int kOptionsApplyOrder[kOptionsPageCount] = {
    kOptGeneral, kOptGames,  kOptExtended, kOptMessenger, kOptTools,  kOptIrc,
    kOptRcon,    kOptJoin,   kOptScripts,  kOptIngame,    kOptIngame2};
// Made active one after the other when the window opens.
inline constexpr int kOptionsOpenActivation[3] = {kOptIngame2, kOptIngame, kOptGeneral};

// Start page values: 0 (and 2, 4) general page; 1 game options; 3 game
// options with the autodetection; 5, 6, 7 the anticheat page with the browse
// dialog of PunkBuster, Paladin or Cheating Death.
int OptionsPageForStart(int startPage);
inline bool OptionsStartRunsAutodetect(int startPage) { return startPage == 3; }

// Runs `apply` for each page in the apply order until one returns 0; the
// failing page, or nothing when all succeeded.
std::optional<int> ApplyOptionsPages(const std::function<int(int page)>& apply);

// The range check of a number field: the value, or the message the field
// shows when the text is no whole number within [low, high].
struct RangedNumber {
  int value = 0;
  std::string error;  // empty when valid
};
RangedNumber CheckRangedNumber(std::string_view text, int low, int high);

// Why a page could not be applied: the message and the control to focus.
struct OptionsPageError {
  std::string message;
  std::string field;
};
