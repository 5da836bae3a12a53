#pragma once
// What the tray icon shows for the selected server, toolkit-free: the two
// digit images and the tooltip.
#include <string>

struct ServerRecord;

// Images of the tray digit strips: 0-9 the digits, then the two halves of
// the no-answer mark.
constexpr int kTrayNoAnswerLeft = 10;
constexpr int kTrayNoAnswerRight = 11;
constexpr int kTrayDigitImages = 12;
constexpr size_t kTrayTipMax = 63;  // the tray's tooltip holds 63 characters

struct TrayIconPlan {
  bool server = false;  // false: the program's own icon, no tooltip
  int leftImage = 0, rightImage = 0;
  std::string tip;
};

// Free slots as the lists count them, never below 0.
int ServerFreeSlots(const ServerRecord& record);

TrayIconPlan PlanTrayIcon(const ServerRecord* record);

// The tooltip cut to the tray's length, never inside a UTF-8 character.
std::string TrayTipText(const std::string& text);
