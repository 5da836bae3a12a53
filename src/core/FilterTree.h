#pragma once
// The filter panel's data: the 13 filter items, the country switches, and the
// tree of rows with their three-state check marks. Toolkit-free; the Qt view
// (core/ui/FilterTreeView) shows the rows and forwards clicks and menu choices.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"

constexpr int kFilterItemCount = 13;
constexpr int kCountrySwitchCount = 300;
// Code passed to the main window's filter-change notification.
constexpr int kFilterChangeCode = 1234567;

// Filter item indices.
enum FilterIndex : int {
  kFilterFavorits = 0,
  kFilterPassword = 1,
  kFilterDedicated = 2,
  kFilterOs = 3,
  kFilterMinPlayers = 4,
  kFilterFreeSlots = 5,
  kFilterFriendlyFire = 6,
  kFilterVac = 9,
  kFilterOthers = 10,
  kFilterPing = 11,
  kFilterUnknownCountry = 12,
};

struct FilterItem {
  int32_t selected;  // 0-based position in the item's value menu
  int32_t enabled;   // non-zero: on
};

// Check marks, numbered as the state images.
enum FilterMark : int8_t { kMarkOff = 1, kMarkOn = 2, kMarkPartial = 3 };

// Row kinds.
constexpr int32_t kNodeFilter = 128;  // a row with a FilterItem
constexpr int32_t kNodeHeading = 2;   // a heading of filter rows
constexpr int32_t kNodeCountry = 1;   // "Countries" and every row under it

struct FilterNode {
  int32_t kind = 0;
  int32_t value = 0;  // filter rows: menu id or 0; country rows: index, -1 heading, -2..-14 group
  std::string text;   // what the row shows
  std::string name;   // the row's name ("Minimum Players", "Germany")
  int item = -1;      // FilterItem index of a filter row
  int parent = -1;
  std::vector<int> children;
  FilterMark mark = kMarkOff;
  bool expanded = false;  // shows its children when first built
};

class CFilterTree {
 public:
  // Defaults, all countries on, then the stored state from the settings file
  // (section "orv"). Its owner saves it back (Save), once, and reports a failure.
  CFilterTree();
  CFilterTree(const CFilterTree&) = delete;
  CFilterTree& operator=(const CFilterTree&) = delete;

  void Load();
  // Writes the filter keys; the result tells whether they reached the disk.
  SaveResult Save() const;

  // Fills the rows (once); row 0 is an invisible root.
  void BuildTree();
  const std::vector<FilterNode>& Nodes() const { return m_nodes; }
  const FilterNode& Node(int row) const { return m_nodes.at(row); }
  int FindRow(const std::string& name) const;  // first row with that name, or -1
  int CountriesRow() const { return m_countriesRow; }

  // 0 when item `index` is off (or unknown), else its menu position + 1.
  int GetFilterValue(int index) const;
  const FilterItem& Item(int index) const { return m_items[index]; }
  // Country switch of a country index; 0 (hidden) for an index outside the switches.
  uint8_t CountrySwitch(int country) const;
  bool CountriesOn() const { return m_countriesOn != 0; }

  // A click on a row's check mark: flips it and propagates (see .cpp).
  void ToggleMark(int row);
  // A value chosen from a filter row's menu: shows it, stores it and switches the row on.
  bool ChooseMenuItem(int row, int position);
  // Marks of the rows under "Countries" from the switches and item 12.
  void RefreshCountryMarks();

  // Called with kFilterChangeCode after every change made in the tree.
  void SetChangeHandler(std::function<void(int)> handler) { m_onChange = std::move(handler); }

  // The stored state, public as the server manager and master parser read it.
  FilterItem m_items[kFilterItemCount];
  int32_t m_countriesOn = 0;
  uint8_t m_countrySwitch[kCountrySwitchCount];

 private:
  int AddRow(int parent, int32_t kind, int32_t value, const std::string& name, int item, bool expanded);
  int AddFilterRow(int parent, int item, const std::string& name, int menuId);
  void BuildCountryRows(int countriesRow);
  bool ItemOn(int item) const;
  void SetSubtree(int row, FilterMark mark, bool countries);
  void SetCountry(int country, bool on);
  void UpdateAncestors(int row);
  FilterMark CombineChildren(int row) const;
  FilterMark RefreshCountryRow(int row);
  void Notify();

  std::vector<FilterNode> m_nodes;
  int m_countriesRow = -1;
  std::function<void(int)> m_onChange;
};

// Menu id of a filter item's value menu, or 0 when it has none.
int FilterItemMenu(int index);
