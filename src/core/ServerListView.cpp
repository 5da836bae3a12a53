#include "core/ServerListView.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>

#include "base/AsciiCase.h"
#include "base/StableSort.h"
#include "core/CountryTable.h"
#include "core/FilterTree.h"
#include "core/IpCountryTree.h"
#include "core/ServerManager.h"
#include "core/SettingsRecord.h"

namespace {

using namespace ServerColumn;

constexpr int kViewToLogical[kServerListColumns] = {0, 10, 11, 1, 2, 3, 4, 5, 6, 7, 8, 9};
// Cached country values above this are "unknown" or "none".
constexpr int kLastCountryValue = 480;
// Fast-mode maximum ping and ping-filter limits for ping choices 2..9.
constexpr int kPingLimits[8] = {50, 100, 150, 200, 250, 300, 400, 500};

int CompareBytes(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

template <class T>
int Order(T a, T b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

const std::string& DisplayName(const ServerRecord& r) { return r.alias.empty() ? r.info.hostName : r.alias; }

int CompareAddress(const ServerRecord& a, const ServerRecord& b) {
  if (int c = CompareBytes(a.addressText, b.addressText)) return c;
  return Order(static_cast<uint32_t>(a.port), static_cast<uint32_t>(b.port));
}

std::string Format(const char* fmt, int value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, fmt, value);
  return buf;
}

int StatusRank(const ServerRecord& r) {
  int rank;
  switch (r.status) {
    case ServerStatus::kTimedOut: rank = 0; break;
    case ServerStatus::kNew: rank = 1; break;
    case ServerStatus::kQuerying: rank = 2; break;
    default: rank = (r.flags & (ServerFlag::kBuddyOnServer | ServerFlag::kTracker)) ? 4 : 3; break;
  }
  if (r.flags & ServerFlag::kSticky) rank += 5;
  return rank;
}

int AddonRank(uint32_t f) {
  int rank;
  if (f & AnticheatFlag::kCheatingDeathRequired) rank = 100;
  else if (f & AnticheatFlag::kCheatingDeathOptional) rank = 90;
  else {
    switch (f & AnticheatFlag::kKindMask) {
      case AnticheatFlag::kPaladinRequired: rank = 80; break;
      case AnticheatFlag::kPaladinOptional: rank = 70; break;
      case AnticheatFlag::kPunkBusterRequired: rank = 60; break;
      case AnticheatFlag::kPunkBusterOptional: rank = 50; break;
      default: rank = 0; break;
    }
  }
  if (f & AnticheatFlag::kHlGuard) rank += 3;
  if (f & AnticheatFlag::kGuard) rank += 1;
  return rank;
}

// Records without the value go after those with it; equal among themselves.
int MissingLast(bool aMissing, bool bMissing) { return Order(aMissing, bMissing); }

// The order of one column before the direction is applied; `direct` is
// cleared for results that the direction must not turn round.
int CompareColumn(const ServerRecord& a, const ServerRecord& b, int column, bool& direct) {
  switch (column) {
    case kStatus: return Order(StatusRank(a), StatusRank(b));
    case kName: {
      const std::string& na = DisplayName(a);
      const std::string& nb = DisplayName(b);
      // Unnamed servers go by address: not transitive across the two groups,
      // which the safe sort tolerates.
      if (!na.empty() && !nb.empty()) return CompareIgnoringAsciiCase(na, nb);
      return CompareAddress(a, b);
    }
    case kMap:
      if (a.info.map.empty() != b.info.map.empty()) return a.info.map.empty() ? 1 : -1;
      return CompareIgnoringAsciiCase(a.info.map, b.info.map);
    case kFree: {
      const bool am = !a.infoAnswered && a.slotOverride <= 0;
      const bool bm = !b.infoAnswered && b.slotOverride <= 0;
      if (am || bm) return MissingLast(am, bm);
      return Order(FreeSlots(a), FreeSlots(b));
    }
    case kPlayers:
      if (!a.infoAnswered || !b.infoAnswered) return MissingLast(!a.infoAnswered, !b.infoAnswered);
      return Order(a.players, b.players);
    case kMax: {
      const int va = a.slotOverride > 0 ? a.slotOverride : a.maxPlayers;
      const int vb = b.slotOverride > 0 ? b.slotOverride : b.maxPlayers;
      if (va == 0 || vb == 0) return MissingLast(va == 0, vb == 0);
      return Order(va, vb);
    }
    case kAddons:
      if (a.anticheatFlags == b.anticheatFlags) return 0;
      if (a.anticheatFlags == AnticheatFlag::kUnknown) return -1;
      if (b.anticheatFlags == AnticheatFlag::kUnknown) return 1;
      return Order(AddonRank(a.anticheatFlags), AddonRank(b.anticheatFlags));
    case kAddress: return CompareAddress(a, b);
    case kGameDir: return CompareIgnoringAsciiCase(a.info.gameDir, b.info.gameDir);
    case kCountryCode: {
      const bool ak = a.countryIndex < 0xFFF0, bk = b.countryIndex < 0xFFF0;
      if (!ak || !bk) return MissingLast(!ak, !bk);
      return Order(a.countryIndex, b.countryIndex);
    }
    case kCountryName: {
      const bool ak = a.countryIndex < 0xFFF0, bk = b.countryIndex < 0xFFF0;
      if (!ak || !bk) return MissingLast(!ak, !bk);
      return CompareBytes(CountryName(a.countryIndex / 2), CountryName(b.countryIndex / 2));
    }
    case kKeepOrderKey: return 0;
    default:  // ping and anything else
      if (a.ping == b.ping) {
        direct = false;
        return 0;
      }
      if (a.ping == kNoPing || b.ping == kNoPing) return MissingLast(a.ping == kNoPing, b.ping == kNoPing);
      return Order(a.ping, b.ping);
  }
}

}  // namespace

int LogicalServerColumn(int viewColumn) {
  return viewColumn >= 0 && viewColumn < kServerListColumns ? kViewToLogical[viewColumn] : viewColumn;
}

int FreeSlots(const ServerRecord& r) {
  if (r.slotOverride > 0) return r.slotOverride - r.players;
  if (r.publicSlotsFree >= 0) return r.publicSlotsFree;
  return r.maxPlayers - r.players;
}

std::string AddToTextHistory(std::span<std::string> history, std::string_view text, bool removeBlanks) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  std::string entry(text);
  if (removeBlanks) std::erase(entry, ' ');
  if (entry.empty() || history.empty()) return entry;
  size_t used = 0;
  while (used < history.size() && !history[used].empty()) ++used;
  for (size_t i = 0; i < used; ++i)
    if (CompareIgnoringAsciiCase(history[i], entry) == 0) return entry;
  if (used == history.size()) {
    std::move(history.begin() + 1, history.end(), history.begin());
    used = history.size() - 1;
  }
  history[used] = entry;
  return entry;
}

CServerListView::CServerListView(CSettingsRecord& settings, const CIpCountryTree& countries,
                                 const CFilterTree* filterTree)
    : m_settings(settings), m_countries(countries), m_filterTree(filterTree) {}

// --- filters -------------------------------------------------------------------

uint16_t CServerListView::CountryOf(ServerRecord& r) const {
  if (r.countryIndex == kCountryNotLooked) {
    const CountryNode* node = m_countries.Find(ntohl(r.ip));
    r.countryIndex = node && IsCountryIndex(node->country) ? static_cast<uint16_t>(2 * node->country) : kCountryNone;
  }
  return r.countryIndex;
}

bool CServerListView::IsFilteredOut(ServerRecord* r, bool showAll) const {
  if (!r) return false;
  const CSettingsRecord& s = m_settings;
  if (s.m_filterFavouritesAlways && r->favorite) return false;
  if (s.m_filterFavouritesOnly && !r->favorite) return true;
  if (showAll) return false;

  if (m_filterTree && m_filterTree->CountriesOn()) {
    const int value = CountryOf(*r);
    if (value > kLastCountryValue) {
      if (value == kCountryNone && !m_filterTree->Item(kFilterUnknownCountry).enabled) return true;
    } else if (!m_filterTree->CountrySwitch(value / 2)) {
      return true;
    }
  }

  const int ping = s.m_filterPing;
  if (ping != 0 && (r->status == ServerStatus::kTimedOut || r->ping == kNoPing)) return true;
  if (ping >= 2 && ping <= 9 && r->ping > static_cast<uint32_t>(kPingLimits[ping - 2])) return true;

  if (const int c = s.m_filterAnticheat; c != 0) {
    const uint32_t f = r->anticheatFlags;
    if (f == AnticheatFlag::kUnknown) return true;
    const bool pbRequired = (f & 3) == 2;
    const bool pbOrCd = pbRequired || (f & 0x24);
    auto has = [f](uint32_t bits) { return (f & bits) == bits; };
    switch (c) {
      case 1: if (f & 0x7F) return true; break;
      case 2: if (pbOrCd) return true; break;
      case 3: if (!pbOrCd) return true; break;
      case 4: if (!has(0x80)) return true; break;
      case 5: if (!has(0x20)) return true; break;
      case 6: if (!has(0xA0)) return true; break;
      case 7: if (!has(0x04)) return true; break;
      case 8: if (!has(0x84)) return true; break;
      case 9: if (!pbRequired) return true; break;
      case 10: if ((f & 0x83) != 0x82) return true; break;
      default: break;
    }
  }

  // The rest needs an answer.
  if (r->status == ServerStatus::kNew || !r->infoAnswered) return false;

  if (!s.m_f_maps.empty() && CompareIgnoringAsciiCase(s.m_f_maps, r->info.map) != 0) return true;
  if (s.m_f_game > 0) {
    const ModTable& mods = s.m_modTable;
    const std::string_view dir = s.m_f_game < ModTable::kSize ? std::string_view(mods.dirs[s.m_f_game]) : "";
    if (CompareIgnoringAsciiCase(dir, r->info.gameDir) != 0) return true;
  }
  if (const int v = s.m_vacFilter; v != 0) {
    const bool secure = r->flags & ServerFlag::kSecure;
    if (!(r->flags & ServerFlag::kSecureKnown) || (v == 2 && secure) || (v == 1 && !secure)) return true;
  }
  const char type = r->serverType;
  switch (s.m_filterServerType) {
    case 1: if (type != 'd') return true; break;
    case 2: if (type != 'l') return true; break;
    case 3: if (type != 'p') return true; break;
    case 4: if (type != 'd' && type != 'p') return true; break;
    case 5: if (type != 'l' && type != 'p') return true; break;
    default: break;
  }
  if (s.m_filterOs == 1 && r->os != 'l') return true;
  if (s.m_filterOs == 2 && r->os != 'w') return true;
  const bool locked = r->passwordMark == 'p';
  switch (s.m_filterPassword) {
    case 1: if (locked) return true; break;
    case 2: if (locked && r->joinPassword.empty()) return true; break;
    case 3: if (!locked) return true; break;
    default: break;
  }
  if (s.m_filterMinPlayers != 0 && r->players < s.m_filterMinPlayers) return true;
  if (s.m_filterFreeSlots != 0 && FreeSlots(*r) < s.m_filterFreeSlots) return true;
  if (s.m_friendlyFireFilter == 1 && r->friendlyFire == 0) return true;
  if (s.m_friendlyFireFilter == 2 && r->friendlyFire == 1) return true;
  return false;
}

void CServerListView::SetFavoritesAndPingFilters(int f, int p) {
  m_settings.m_filterFavouritesAlways = (f == 1 || f == 3) ? 1 : 0;
  m_settings.m_filterFavouritesOnly = (f == 2 || f == 3) ? 1 : 0;
  m_settings.m_filterPing = p;
  m_settings.m_maxPingFilter = p >= 2 && p <= 9 ? kPingLimits[p - 2] : m_settings.m_TimeoutAll;
}

void CServerListView::ReadFilterControls(const FilterControls& c) {
  const CFilterTree* tree = c.tree ? c.tree : m_filterTree;
  auto value = [tree](int item) { return tree ? tree->GetFilterValue(item) : 0; };
  CSettingsRecord& s = m_settings;
  s.m_filterServerType = value(kFilterDedicated);
  s.m_filterOs = value(kFilterOs);
  s.m_filterMinPlayers = value(kFilterMinPlayers);
  s.m_filterFreeSlots = value(kFilterFreeSlots);
  s.m_filterAnticheat = value(kFilterOthers);
  s.m_filterPassword = value(kFilterPassword);
  s.m_vacFilter = value(kFilterVac);
  s.m_friendlyFireFilter = value(kFilterFriendlyFire);
  s.m_f_game = c.modIndex;
  // "mapname01".."mapname99" are the stored history; slot 0 is the live text.
  s.m_f_maps = AddToTextHistory(std::span<std::string>(s.m_mapHistory + 1, kMapHistorySize - 1), c.mapText);
  s.m_mapHistory[0] = s.m_f_maps;
  SetFavoritesAndPingFilters(value(kFilterFavorits), value(kFilterPing));
}

// --- cells -----------------------------------------------------------------------

std::string CServerListView::GetServerCellText(ServerRecord* r, int viewColumn) const {
  if (!r) return {};
  switch (LogicalServerColumn(viewColumn)) {
    case kName:
      if (!r->alias.empty()) return r->alias;
      if (!r->info.hostName.empty()) return r->info.hostName;
      return r->addressText + ":" + Format("%d", r->port);
    case kMap: return r->timeLeft.empty() ? r->info.map : r->info.map + " (" + r->timeLeft + ")";
    case kFree:
      if (!r->infoAnswered) return {};
      if (r->slotOverride > 0) {
        const int d = r->slotOverride - r->players;
        if (d < 0) {
          char buf[48];
          std::snprintf(buf, sizeof buf, "%2d (%i)", 0, d);
          return buf;
        }
        return Format("%2d", d);
      }
      return Format("%2d", r->publicSlotsFree >= 0 ? r->publicSlotsFree : r->maxPlayers - r->players);
    case kPlayers: return r->infoAnswered ? Format("%2d", r->players) : std::string();
    case kMax:
      if (r->slotOverride > 0) return Format("%2d", r->slotOverride);
      return r->maxPlayers > 0 ? Format("%2d", r->maxPlayers) : std::string();
    case kPing: return static_cast<int32_t>(r->ping) > 0 ? Format("%i", static_cast<int32_t>(r->ping)) : std::string();
    case kAddress: {
      char buf[48];
      std::snprintf(buf, sizeof buf, ":%u", static_cast<unsigned>(r->port));
      return r->addressText + buf;
    }
    case kGameDir: return r->info.gameDir;
    case kCountryCode:
    case kCountryName: {
      const int value = CountryOf(*r);
      if (value > kLastCountryValue) return {};
      return LogicalServerColumn(viewColumn) == kCountryCode ? CountryCode(value / 2) : CountryName(value / 2);
    }
    default: return {};
  }
}

const char* CServerListView::StoreDisplayString(const std::string& text) {
  std::string& slot = m_ring[m_ringIndex];
  m_ringIndex = (m_ringIndex + 1) % static_cast<int>(m_ring.size());
  slot = text;
  return slot.c_str();
}

// --- order -----------------------------------------------------------------------

int CServerListView::CompareServerRows(const ServerRecord* a, const ServerRecord* b, int sortColumn, bool ascending) {
  if (!a || !b) return 0;
  const bool stickyA = a->flags & ServerFlag::kSticky, stickyB = b->flags & ServerFlag::kSticky;
  if (stickyA != stickyB) return stickyA ? -1 : 1;
  if (sortColumn == -1) return CompareAddress(*a, *b);
  bool direct = true;
  const int result = CompareColumn(*a, *b, LogicalServerColumn(sortColumn), direct);
  return direct && ascending ? -result : result;
}

bool CServerListView::SortRows(std::vector<ServerRecord*>& rows, int column, bool ascending, int defaultKey) {
  if (column == -1) {
    if (defaultKey == -1) return false;
    column = defaultKey;  // a key sorts without direction
    ascending = false;
  }
  if (column == kKeepOrderKey) return true;
  SafeStableSortThreeWay(rows, [column, ascending](const ServerRecord* a, const ServerRecord* b) {
    return CompareServerRows(a, b, column, ascending);
  });
  return true;
}

void CServerListView::Attach(CServerManager& manager) {
  manager.hooks.filter = [this](const ServerRecord& r) {
    // The table's records are not const; the predicate caches their country.
    return !IsFilteredOut(const_cast<ServerRecord*>(&r), false);
  };
  manager.hooks.sortRows = [this](std::vector<ServerRecord*>& rows) {
    return SortRows(rows, sortColumn, ascending, defaultKey);
  };
}
