#pragma once
// The server list's logic: which records of the table are shown, the text of
// every cell and the order of the rows. Toolkit-free; the Qt list
// (core/ui/ServerListWidget) asks it for texts and order, and the server
// manager reaches it through its filter and sort hooks.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ServerRecord.h"

class CFilterTree;
class CIpCountryTree;
class CServerManager;
class CSettingsRecord;

// Logical columns of the server list.
namespace ServerColumn {
enum : int {
  kStatus = 0,
  kName = 1,
  kMap = 2,
  kFree = 3,
  kPlayers = 4,
  kMax = 5,
  kPing = 6,
  kAddons = 7,
  kAddress = 8,
  kGameDir = 9,
  kCountryCode = 10,
  kCountryName = 11,
};
}  // namespace ServerColumn

inline constexpr int kServerListColumns = 12;
// Sort key that keeps the current order (the list's default key).
inline constexpr int kKeepOrderKey = 100;

// Logical column shown at a view position; positions outside 0-11 are used as they are.
int LogicalServerColumn(int viewColumn);

// Free slots as the filter and the sort see them.
int FreeSlots(const ServerRecord& record);

// Adds a typed text to a history array (oldest entry first, ended by the first
// empty slot): leading blanks go, with removeBlanks every blank goes; a text
// already present (any case) is not added again; a full array drops its oldest
// entry. Returns the text as added ("" when it was empty).
std::string AddToTextHistory(std::span<std::string> history, std::string_view text, bool removeBlanks = false);

// The state of the filter panel and combo boxes when the filters are applied.
struct FilterControls {
  const CFilterTree* tree = nullptr;
  int modIndex = 0;     // item data of the mod combo's selection (0 or -1: any)
  std::string mapText;  // the map combo's text
};

class CServerListView {
 public:
  // filterTree may be null (no country filter, and ReadFilterControls needs
  // one passed in). The country tree gives the country of a record.
  CServerListView(CSettingsRecord& settings, const CIpCountryTree& countries, const CFilterTree* filterTree = nullptr);

  void SetFilterTree(const CFilterTree* tree) { m_filterTree = tree; }

  // --- filters
  // True to hide the record. Caches the record's country on the way.
  bool IsFilteredOut(ServerRecord* record, bool showAll) const;
  // Copies the filter panel and combos into the settings' filter fields.
  void ReadFilterControls(const FilterControls& controls);
  void SetFavoritesAndPingFilters(int favorites, int ping);

  // --- cells
  std::string GetServerCellText(ServerRecord* record, int viewColumn) const;
  // Keeps the text in the next of ten strings; the pointer stays valid for
  // the next nine calls.
  const char* StoreDisplayString(const std::string& text);
  // The record's country, looked up and cached when not known yet: twice the
  // country index, or kCountryNone.
  uint16_t CountryOf(ServerRecord& record) const;

  // --- order
  // Negative puts a before b. sortColumn is the view column, or a key.
  static int CompareServerRows(const ServerRecord* a, const ServerRecord* b, int sortColumn, bool ascending);
  // Sorts the rows for a list whose sort column is `column` (-1 none) and
  // whose default key is `defaultKey` (-1 none); false when neither is set.
  static bool SortRows(std::vector<ServerRecord*>& rows, int column, bool ascending, int defaultKey);

  // The sort state used by the hooks that Attach installs.
  int sortColumn = -1;
  bool ascending = true;
  int defaultKey = kKeepOrderKey;

  // Installs the filter and the sort as the manager's hooks.
  void Attach(CServerManager& manager);

 private:
  CSettingsRecord& m_settings;
  const CIpCountryTree& m_countries;
  const CFilterTree* m_filterTree;
  std::array<std::string, 10> m_ring;
  int m_ringIndex = 0;
};
