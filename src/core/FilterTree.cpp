#include "core/FilterTree.h"

#include <cstdio>
#include <cstring>

#include "core/CountryTable.h"
#include "core/FilterMenus.h"
#include "core/SettingsHelpers.h"

namespace {
struct ItemDefault {
  const char* name;
  int menu;
  int32_t selected;
  int32_t enabled;
};
// Indexed by FilterItem index; items 7 and 8 have no row.
constexpr ItemDefault kItemDefaults[kFilterItemCount] = {
    {"Favorits", 2044, 2, 0},      {"Password", 2049, 1, 1},        {"Dedicated", 2052, 0, 0},
    {"OS", 2050, 0, 0},            {"Minimum Players", 2041, 0, 1}, {"Free Slots", 2047, 0, 1},
    {"FF", 2054, 0, 0},            {"", 0, 0, 0},                   {"", 0, 1, 0},
    {"VAC/VSM", 2046, 0, 0},       {"OTHERS", 2051, 3, 0},          {"Ping", 2057, 0, 1},
    {"Unknown", 0, 0, 1},
};

std::string Key(const char* format, int i) {
  char key[64];
  std::snprintf(key, sizeof key, format, i);
  return key;
}

FilterMark MarkOf(bool on) { return on ? kMarkOn : kMarkOff; }
}  // namespace

int FilterItemMenu(int index) {
  return index >= 0 && index < kFilterItemCount ? kItemDefaults[index].menu : 0;
}

CFilterTree::CFilterTree() {
  for (int i = 0; i < kFilterItemCount; ++i) m_items[i] = {kItemDefaults[i].selected, kItemDefaults[i].enabled};
  std::memset(m_countrySwitch, 1, sizeof m_countrySwitch);
  Load();
}

// The "_Sel_" key holds the on/off flag and "_Ena_" the menu position: the
// names are swapped, but existing settings files use them this way.
void CFilterTree::Load() {
  ReadSettingByteList(m_countrySwitch, kCountrySwitchCount, "f_view_country");
  for (int i = 0; i < kFilterItemCount; ++i) {
    m_items[i].enabled = ReadSettingInt(Key("MenuFilterItem_Sel_%02i", i), m_items[i].enabled);
    m_items[i].selected = ReadSettingInt(Key("MenuFilterItem_Ena_%02i", i), m_items[i].selected);
  }
}

SaveResult CFilterTree::Save() const {
  IniStore::Batch batch(SettingsFile());
  WriteSettingByteList(m_countrySwitch, kCountrySwitchCount, "f_view_country");
  for (int i = 0; i < kFilterItemCount; ++i) {
    WriteSettingInt(Key("MenuFilterItem_Sel_%02i", i), m_items[i].enabled);
    WriteSettingInt(Key("MenuFilterItem_Ena_%02i", i), m_items[i].selected);
  }
  return batch.End();
}

int CFilterTree::GetFilterValue(int index) const {
  if (index < 0 || index >= kFilterItemCount) return 0;
  const FilterItem& item = m_items[index];
  if (!item.enabled) return 0;
  // A stored position outside the item's menu means nothing: treat it as off.
  int menu = kItemDefaults[index].menu;
  if (menu && (item.selected < 0 || item.selected >= FilterMenuSize(menu))) return 0;
  return item.selected + 1;
}

// On when it filters: a row with a menu needs a position inside it.
bool CFilterTree::ItemOn(int item) const {
  if (item < 0 || item >= kFilterItemCount) return false;
  if (kItemDefaults[item].menu) return GetFilterValue(item) != 0;
  return m_items[item].enabled != 0;
}

uint8_t CFilterTree::CountrySwitch(int country) const {
  return country >= 0 && country < kCountrySwitchCount ? m_countrySwitch[country] : 0;
}

int CFilterTree::FindRow(const std::string& name) const {
  for (size_t i = 1; i < m_nodes.size(); ++i)
    if (m_nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

int CFilterTree::AddRow(int parent, int32_t kind, int32_t value, const std::string& name, int item, bool expanded) {
  FilterNode node;
  node.kind = kind;
  node.value = value;
  node.name = name;
  node.text = name;
  node.item = item;
  node.parent = parent;
  node.expanded = expanded;
  int row = static_cast<int>(m_nodes.size());
  m_nodes.push_back(std::move(node));
  if (parent >= 0) m_nodes[parent].children.push_back(row);
  return row;
}

int CFilterTree::AddFilterRow(int parent, int item, const std::string& name, int menuId) {
  int row = AddRow(parent, kNodeFilter, menuId, name, item, true);
  FilterNode& node = m_nodes[row];
  if (menuId) {
    // An unknown stored position shows the row's name instead of a value.
    std::string text = FilterMenuText(menuId, m_items[item].selected);
    if (!text.empty()) node.text = text;
  }
  node.mark = MarkOf(ItemOn(item));
  return row;
}

void CFilterTree::BuildTree() {
  if (!m_nodes.empty()) return;
  const int root = AddRow(-1, 0, 0, "", -1, true);
  auto filterRow = [&](int parent, int item) {
    return AddFilterRow(parent, item, kItemDefaults[item].name, kItemDefaults[item].menu);
  };
  filterRow(root, kFilterFavorits);
  filterRow(root, kFilterPing);

  int anticheat = AddRow(root, kNodeHeading, 0, "Anticheat", -1, true);
  filterRow(anticheat, kFilterVac);
  filterRow(anticheat, kFilterOthers);

  int misc = AddRow(root, kNodeHeading, 0, "Misc", -1, true);
  int serverType = AddRow(misc, kNodeHeading, 0, "Server type", -1, true);
  filterRow(serverType, kFilterDedicated);
  filterRow(serverType, kFilterOs);
  filterRow(misc, kFilterPassword);
  filterRow(misc, kFilterFriendlyFire);

  int players = AddRow(root, kNodeHeading, 0, "Players", -1, true);
  filterRow(players, kFilterMinPlayers);
  filterRow(players, kFilterFreeSlots);

  m_countriesRow = AddRow(root, kNodeCountry, kCountryHeading, "Countries", -1, true);
  BuildCountryRows(m_countriesRow);

  // Headings start with the marks of their rows.
  for (int h : {serverType, misc, anticheat, players}) m_nodes[h].mark = CombineChildren(h);
  RefreshCountryMarks();
}

// Walks the country tree table: "a" makes each following row a sibling of the
// previous one, "" goes up two levels, "b" one level; others are added below
// the current row and become current.
void CFilterTree::BuildCountryRows(int countriesRow) {
  auto up = [&](int row) { return row == countriesRow || m_nodes[row].parent < 0 ? row : m_nodes[row].parent; };
  int current = countriesRow;
  bool siblings = false;
  for (const CountryTreeRow& entry : CountryTreeTable) {
    std::string name = entry.name;
    if (name == "end") break;
    if (name == "a") {
      siblings = true;
    } else if (name.empty()) {
      current = up(up(current));
      siblings = false;
    } else if (name == "b") {
      current = up(current);
      siblings = false;
    } else {
      if (siblings) current = up(current);
      if (entry.value == kCountryUnknownRow) {
        current = AddRow(current, kNodeFilter, 0, name, kFilterUnknownCountry, false);
        m_nodes[current].mark = MarkOf(m_items[kFilterUnknownCountry].enabled != 0);
      } else {
        current = AddRow(current, kNodeCountry, entry.value, name, -1, false);
      }
    }
  }
}

FilterMark CFilterTree::CombineChildren(int row) const {
  const auto& children = m_nodes[row].children;
  if (children.empty()) return kMarkOff;
  bool anyOn = false, anyOff = false;
  for (int c : children) {
    FilterMark m = m_nodes[c].mark;
    anyOn |= m != kMarkOff;
    anyOff |= m != kMarkOn;
  }
  if (!anyOff) return kMarkOn;
  if (!anyOn) return kMarkOff;
  return kMarkPartial;
}

void CFilterTree::SetCountry(int country, bool on) {
  // Switching on sets 1: incrementing a byte would wrap back to off.
  if (country >= 0 && country < kCountrySwitchCount) m_countrySwitch[country] = on ? 1 : 0;
}

// Gives `row` and every row below it `mark`. Filter rows switch their item
// with it (that includes "Unknown" under "Countries"); under "Countries" the
// countries met are switched.
void CFilterTree::SetSubtree(int row, FilterMark mark, bool countries) {
  FilterNode& node = m_nodes[row];
  node.mark = mark;
  bool on = mark != kMarkOff;
  if (node.kind == kNodeFilter && node.item >= 0 && node.item < kFilterItemCount) {
    m_items[node.item].enabled = on;
    if (on && !ItemOn(node.item)) {
      // A stored position outside the menu filters nothing: switching the row
      // on takes the item's first-start choice, so on means on.
      m_items[node.item].selected = kItemDefaults[node.item].selected;
      std::string text = FilterMenuText(node.value, m_items[node.item].selected);
      if (!text.empty()) node.text = text;
    }
  }
  if (countries && node.kind == kNodeCountry) {
    if (IsCountryIndex(node.value)) {
      SetCountry(node.value, on);
    } else {
      for (int32_t c : CountryGroupMembers(node.value)) SetCountry(c, on);
    }
  }
  for (int c : m_nodes[row].children) SetSubtree(c, mark, countries);
}

void CFilterTree::UpdateAncestors(int row) {
  for (int p = m_nodes[row].parent; p > 0; p = m_nodes[p].parent) m_nodes[p].mark = CombineChildren(p);
}

void CFilterTree::ToggleMark(int row) {
  if (row <= 0 || row >= static_cast<int>(m_nodes.size())) return;
  // Partly on counts as on, so it goes off.
  FilterMark mark = m_nodes[row].mark == kMarkOff ? kMarkOn : kMarkOff;
  if (m_nodes[row].kind == kNodeCountry) {
    SetSubtree(row, mark, true);
  } else {
    SetSubtree(row, mark, false);
    UpdateAncestors(row);
  }
  RefreshCountryMarks();
  Notify();
}

bool CFilterTree::ChooseMenuItem(int row, int position) {
  if (row <= 0 || row >= static_cast<int>(m_nodes.size())) return false;
  FilterNode& node = m_nodes[row];
  if (node.kind != kNodeFilter || node.item < 0 || node.item >= kFilterItemCount) return false;
  std::string text = FilterMenuText(node.value, position);
  if (text.empty()) return false;
  node.text = text;
  m_items[node.item].selected = position;
  m_items[node.item].enabled = 1;
  node.mark = kMarkOn;
  UpdateAncestors(row);
  RefreshCountryMarks();
  Notify();
  return true;
}

FilterMark CFilterTree::RefreshCountryRow(int row) {
  FilterNode& node = m_nodes[row];
  for (int c : node.children) RefreshCountryRow(c);
  if (node.kind == kNodeFilter) {
    node.mark = MarkOf(ItemOn(node.item));
  } else if (IsCountryIndex(node.value)) {
    node.mark = MarkOf(CountrySwitch(node.value) != 0);
  } else if (IsCountryGroup(node.value)) {
    auto members = CountryGroupMembers(node.value);
    node.mark = MarkOf(!members.empty() && CountrySwitch(members[0]) != 0);
  } else {
    node.mark = CombineChildren(row);
  }
  return node.mark;
}

void CFilterTree::RefreshCountryMarks() {
  if (m_countriesRow < 0) return;
  FilterMark m = RefreshCountryRow(m_countriesRow);
  FilterNode& countries = m_nodes[m_countriesRow];
  if (m == kMarkPartial) {
    countries.text = "Countries";
    m_countriesOn = 1;
  } else {
    countries.text = "Countries (disabled)";
    m_countriesOn = 0;
  }
}

void CFilterTree::Notify() {
  if (m_onChange) m_onChange(kFilterChangeCode);
}
