#pragma once
// The value menus of the filter rows: id and item texts, in menu order.
#include <span>
#include <string>

struct FilterMenu {
  int id;
  std::span<const char* const> items;
};

// The menu with resource id `id`, or null.
const FilterMenu* FindFilterMenu(int id);
// Text of item `position` of menu `id`; "" when either is outside the tables.
std::string FilterMenuText(int id, int position);
// Number of items of menu `id` (0 when there is no such menu).
int FilterMenuSize(int id);
