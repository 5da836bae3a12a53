#pragma once
// The placeholder menu of the template edits: which items a template edit
// offers, and the texts they and the Ctrl keys insert.
#include <string_view>
#include <vector>

inline constexpr int kSetToDefaultCommand = 32992;

struct PlaceholderMenuItem {
  int id;                 // 0 for a separator
  std::string_view label; // the item's text
  std::string_view insert;  // what the item inserts ("" for "Set to Default")
};

// The menu from the template edit's three switches, in menu order.
std::vector<PlaceholderMenuItem> BuildPlaceholderMenu(bool noTags, bool triggerPlaceholders, bool hasDefaultText);
// The text a menu command inserts; "" for ids that insert nothing.
std::string_view PlaceholderTextForCommand(int id);
// The tag a Ctrl key inserts (B, K, O, R, U; letters in either case); "" for other keys.
std::string_view TemplateTagForCtrlKey(char key);
