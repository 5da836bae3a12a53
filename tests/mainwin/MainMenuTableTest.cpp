#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "mainwin/MainMenuTable.h"

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The access keys of a menu text ("&&" is a literal ampersand).
std::vector<char> AccessKeys(const char* text) {
  std::vector<char> keys;
  const std::string s = text ? text : "";
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '&') continue;
    if (s[i + 1] == '&') {
      ++i;
      continue;
    }
    if (s[i + 1] == '\t') break;
    keys.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(s[i + 1]))));
  }
  return keys;
}

// The key text a menu item shows after its tab, in the accelerator table's
// spelling.
std::string ShownKey(const char* text) {
  const std::string s = text ? text : "";
  const size_t tab = s.find('\t');
  if (tab == std::string::npos) return {};
  std::string key = Upper(s.substr(tab + 1));
  return key == "ENTER" ? "RETURN" : key;
}

// One level of a menu: the items and pop-up titles that share access keys.
struct Level {
  std::string name;
  std::vector<const MenuEntry*> entries;
};

void CollectLevels(const std::string& name, std::span<const MenuEntry> entries, std::vector<Level>& out) {
  std::vector<Level> stack{{name, {}}};
  for (const MenuEntry& e : entries) {
    switch (e.kind) {
      case MenuEntry::Item: stack.back().entries.push_back(&e); break;
      case MenuEntry::PopupBegin:
        stack.back().entries.push_back(&e);
        stack.push_back({name + " > " + e.text, {}});
        break;
      case MenuEntry::PopupEnd:
        out.push_back(stack.back());
        stack.pop_back();
        break;
      default: break;
    }
  }
  out.push_back(stack.back());
}

}  // namespace

// Walks every menu, the menu bar and the key table: one access key per text,
// none twice on one level, no menu-bar key that a shortcut also takes (Qt
// then fires neither), no shortcut twice, and each key a menu item shows is
// the key that runs it.
TEST(MainMenuTable, AccessKeysAndShortcutsNeverCollide) {
  std::map<std::string, int> accelerators;
  for (const Accelerator& a : MainAccelerators()) {
    EXPECT_TRUE(accelerators.emplace(Upper(a.keys), a.id).second) << "shortcut twice: " << a.keys;
  }

  std::set<char> barKeys;
  for (const MenuDef& m : MainMenus()) {
    const std::vector<char> keys = AccessKeys(m.title);
    ASSERT_EQ(keys.size(), 1u) << m.title;
    EXPECT_TRUE(barKeys.insert(keys[0]).second) << "menu-bar key twice: " << m.title;
    EXPECT_EQ(accelerators.count(std::string("ALT+") + keys[0]), 0u) << m.title << " takes a shortcut's key";
  }

  std::vector<Level> levels;
  for (const MenuDef& m : MainMenus()) CollectLevels(m.title, m.entries, levels);
  CollectLevels("server list", ServerListMenu(), levels);
  CollectLevels("rules list", RulesListMenu(), levels);
  for (const Level& level : levels) {
    std::set<char> seen;
    for (const MenuEntry* e : level.entries) {
      const std::vector<char> keys = AccessKeys(e->text);
      EXPECT_LE(keys.size(), 1u) << level.name << ": " << e->text;
      for (char k : keys) EXPECT_TRUE(seen.insert(k).second) << level.name << ": '" << k << "' twice, " << e->text;
      const std::string shown = ShownKey(e->text);
      if (shown.empty()) continue;
      auto it = accelerators.find(shown);
      ASSERT_NE(it, accelerators.end()) << level.name << ": no shortcut " << shown;
      EXPECT_EQ(it->second, e->id) << level.name << ": " << shown << " runs another command";
    }
  }
}
