#include "base/PlaceholderMenu.h"

#include <algorithm>
#include <array>

namespace {

enum Group { kDefault, kPlaceholder, kTrigger, kTriggerName, kTag, kSeparator1, kSeparator2 };

struct Entry {
  PlaceholderMenuItem item;
  Group group;
};

// The full menu in its order; the switches remove groups from it.
constexpr std::array<Entry, 24> kMenu = {{
    {{kSetToDefaultCommand, "Set to Default", ""}, kDefault},
    {{0, "", ""}, kSeparator1},
    {{148, "%NAME", "%NAME"}, kPlaceholder},
    {{149, "%GAME", "%GAME"}, kPlaceholder},
    {{2075, "%GAMEDIR", "%GAMEDIR"}, kPlaceholder},
    {{2067, "%IP", "%IP"}, kPlaceholder},
    {{150, "%IPPORT", "%IPPORT"}, kPlaceholder},
    {{2068, "%IPPORT_WOORV", "%IPPORT_WOORV"}, kPlaceholder},
    {{151, "%PASSWORD", "%PASSWORD"}, kPlaceholder},
    {{32990, "%MAP", "%MAP"}, kPlaceholder},
    {{2069, "%PLAYERS", "%PLAYERS"}, kPlaceholder},
    {{2071, "%PPASSWORD", "%PPASSWORD"}, kTrigger},
    {{2073, "%TRIGGER_QUERIES", "%TRIGGER_QUERIES"}, kTrigger},
    {{2079, "%TRIGGER_QUERIES_GES", "%TRIGGER_QUERIES_GES"}, kTrigger},
    {{2074, "%TRIGGER_TIME", "%TRIGGER_TIME"}, kTrigger},
    {{2072, "%TRIGGER_NAME", "%TRIGGER_NAME"}, kTriggerName},
    {{0, "", ""}, kSeparator2},
    {{152, "<B> (bold)", "<B>"}, kTag},
    {{153, "<U> (underline)", "<U>"}, kTag},
    {{154, "<P> (Plain)", "<P>"}, kTag},
    {{155, "<COLOR=1>", "<COLOR=1>"}, kTag},
    {{156, "<COLOR=1,0>", "<COLOR=1,0>"}, kTag},
    {{157, "<COLOR>", "<COLOR>"}, kTag},
    {{158, "<R> (Reverse)", "<R>"}, kTag},
}};

bool Offered(Group group, bool noTags, bool triggers, bool hasDefault) {
  switch (group) {
    case kDefault:
    case kSeparator1: return hasDefault;
    case kTag:
    case kSeparator2: return !noTags;
    case kTrigger: return triggers;
    case kTriggerName: return triggers || !noTags;
    case kPlaceholder: return true;
  }
  return true;
}

}  // namespace

std::vector<PlaceholderMenuItem> BuildPlaceholderMenu(bool noTags, bool triggerPlaceholders, bool hasDefaultText) {
  std::vector<PlaceholderMenuItem> items;
  for (const Entry& e : kMenu)
    if (Offered(e.group, noTags, triggerPlaceholders, hasDefaultText)) items.push_back(e.item);
  return items;
}

std::string_view PlaceholderTextForCommand(int id) {
  auto it = std::find_if(kMenu.begin(), kMenu.end(), [id](const Entry& e) { return id != 0 && e.item.id == id; });
  return it == kMenu.end() ? std::string_view() : it->item.insert;
}

std::string_view TemplateTagForCtrlKey(char key) {
  switch (key) {
    case 'B': case 'b': return "<BOLD>";
    case 'K': case 'k': return "<COLOR>";
    case 'O': case 'o': return "<PLAIN>";
    case 'R': case 'r': return "<REVERSE>";
    case 'U': case 'u': return "<UNDERLINE>";
    default: return {};
  }
}
