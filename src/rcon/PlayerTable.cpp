#include "rcon/PlayerTable.h"

#include <strings.h>

#include <algorithm>

#include "core/Address.h"
#include "players/WonIDDatabase.h"

namespace {
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }
constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kRed = Rgb(189, 45, 42);
constexpr uint32_t kBlue = Rgb(41, 22, 111);

enum Tag { kDefault, kRedTag, kBlueTag, kGray, kGreen, kDBlueBoth, kPink, kOrange };

struct TeamStyle {
  uint32_t color;
  Tag tag;
};
// Codes 0 to 17; everything else is white with the default tag.
constexpr TeamStyle kTeamStyles[18] = {
    {kWhite, kDefault}, {kRed, kRedTag},  {kBlue, kBlueTag}, {Rgb(150, 150, 150), kGray},
    {kRed, kRedTag},    {kBlue, kBlueTag}, {kBlue, kBlueTag}, {kRed, kRedTag},
    {kBlue, kBlueTag},  {kRed, kRedTag},  {kRed, kRedTag},   {kBlue, kBlueTag},
    {kRed, kRedTag},    {kBlue, kBlueTag}, {Rgb(0, 146, 64), kGreen}, {Rgb(117, 197, 240), kDBlueBoth},
    {Rgb(153, 71, 121), kPink}, {Rgb(231, 120, 69), kOrange},
};

// The known team names in recognition order, with their codes.
struct KnownTeam {
  const char* name;
  TeamCode code;
};
constexpr KnownTeam kKnownTeams[] = {
    {"TERRORIST", 1}, {"CT", 2},       {"BLUE", 5},    {"RED", 4},           {"Spectators", 3},
    {"SPECTATOR", 3}, {"Axis", 9},     {"Allies", 8},  {"Allie", 8},         {"#Dustbowl_team1", 6},
    {"#Dustbowl_team2", 7}, {"d_rebel", 10}, {"d_army", 11},
};
// The names shown for codes 0 to 11.
constexpr const char* kTeamNames[12] = {"",     "TERRORIST", "CT",   "SPECTATOR",       "RED",     "BLUE",
                                        "#Dustbowl_team1", "#Dustbowl_team2", "Allies", "Axis", "d_rebel", "d_army"};

constexpr const char* kAdminModSays[] = {"admin_say",  "admin_ssay", "admin_chat", "admin_csay",
                                         "admin_psay", "admin_tsay", "admin_vsay", "admin_command"};
constexpr const char* kClanModSays[] = {"cm_say",      "cm_say @",  "cm_say @@", "cm_say @@@", "cm_sayadmin",
                                        "cm_say @r",   "cm_say @g", "cm_say @b", "cm_say @w"};
}  // namespace

uint32_t GetTeamColor(TeamCode team) { return team >= 0 && team < 18 ? kTeamStyles[team].color : kWhite; }

const char* GetTeamColorTag(TeamCode team, bool dark) {
  switch (team >= 0 && team < 18 ? kTeamStyles[team].tag : kDefault) {
    case kRedTag: return dark ? "<DRED>" : "<RED>";
    case kBlueTag: return dark ? "<DBLUE>" : "<BLUE>";
    case kGray: return "<GRAY>";
    case kGreen: return "<GREEN>";
    case kDBlueBoth: return "<DBLUE>";
    case kPink: return "<PINK>";
    case kOrange: return "<ORANGE>";
    default: return "<DEFCOLOR>";
  }
}

CPlayerTable::CPlayerTable() = default;

CPlayerTable::~CPlayerTable() {
  SetDatabase(nullptr);
  Clear();
}

void CPlayerTable::SetDatabase(CWonIDDatabase* database) {
  if (m_database && m_listener) m_database->RemoveChangeListener(m_listener);
  m_listener = 0;
  m_database = database;
  if (m_database)
    m_listener = m_database->AddChangeListener(
        [this](WonIDChange change, const WonIDEntry* deleted) { OnDatabaseChange(static_cast<int>(change), deleted); });
}

void CPlayerTable::OnDatabaseChange(int change, const WonIDEntry* deleted) {
  if (static_cast<WonIDChange>(change) == WonIDChange::EntryDeleted) {
    for (auto& row : m_rows) {
      if (row->wonIdEntry == deleted) row->wonIdEntry = nullptr;
      if (row->ipEntry == deleted) row->ipEntry = nullptr;
    }
    return;
  }
  // Cleared or loaded: every pointer is gone; look the players up again.
  for (auto& row : m_rows) row->wonIdEntry = row->ipEntry = nullptr;
  RelinkDatabaseEntries();
}

bool CPlayerTable::AutoAdd() const {
  return m_database && (m_database->AutoAddFlags() & (WonIDAutoAdd::kAll | WonIDAutoAdd::kRconOnly)) != 0;
}

bool CPlayerTable::AutoAddIp() const { return AutoAdd() && (m_database->AutoAddFlags() & WonIDAutoAdd::kNoIp) == 0; }

PlayerRow* CPlayerTable::FindRowById(int type, uint32_t value) const {
  for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it) {
    const PlayerRow& r = **it;
    if (type == PlayerFind::kWonId && r.wonId == value) return it->get();
    if (type == PlayerFind::kUserId && static_cast<uint32_t>(r.userId) == value) return it->get();
  }
  return nullptr;
}

bool CPlayerTable::HoldsRow(const PlayerRow* row) const {
  return row && std::any_of(m_rows.begin(), m_rows.end(), [row](const auto& r) { return r.get() == row; });
}

PlayerRow* CPlayerTable::FindRowByText(int type, const std::string& text) const {
  for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it) {
    const PlayerRow& r = **it;
    if (type == PlayerFind::kName && r.name == text) return it->get();
    if (type == PlayerFind::kAddress && r.address == text) return it->get();
  }
  return nullptr;
}

PlayerRow* CPlayerTable::FindOrAdd(const std::string& name, int32_t userId, uint32_t wonId) {
  PlayerRow* row = nullptr;
  if (IsUniqueWonId(wonId)) row = FindRowById(PlayerFind::kWonId, wonId);
  if (!row && userId != 0) row = FindRowById(PlayerFind::kUserId, static_cast<uint32_t>(userId));
  if (!row && !name.empty() && userId == 0 && wonId == 0) row = FindRowByText(PlayerFind::kName, name);
  if (!row) {
    m_rows.push_back(std::make_unique<PlayerRow>());
    row = m_rows.back().get();
  }
  return row;
}

void CPlayerTable::LinkWonId(PlayerRow& row, uint32_t wonId, const std::string& name) {
  if (wonId == 0 || wonId == row.wonId) return;
  if (wonId == kNoWonId) {
    row.wonIdEntry = nullptr;
  } else if (m_database) {
    row.wonIdEntry = m_database->FindEntry(wonId, 0);
    if (!row.wonIdEntry && AutoAdd()) row.wonIdEntry = m_database->CreateSightedEntry(wonId, WonIDFlag::kAutoAddWonID, name);
  }
  row.wonId = wonId;
}

WonIDEntry* CPlayerTable::LookUpIp(const std::string& address, const std::string& name, bool create) const {
  if (!m_database) return nullptr;
  uint32_t ip = 0;
  int port = 0;
  if (NormalizeAddress(address, address.size(), &ip, &port, PortMode::Optional).empty() || ip == 0) return nullptr;
  WonIDEntry* e = m_database->FindEntry(ip, 1);
  if (!e && create && AutoAddIp()) e = m_database->CreateSightedEntry(ip, WonIDFlag::kAutoAddIp, name);
  return e;
}

PlayerRow* CPlayerTable::UpdateFromLogToken(const std::string& name, int32_t userId, uint32_t wonId, TeamCode team,
                                            bool markPresent, const std::string& role) {
  PlayerRow* row = FindOrAdd(name, userId, wonId);
  if (!role.empty()) row->role = role;
  LinkWonId(*row, wonId, name);
  if (userId != 0) row->userId = userId;
  if (!name.empty()) {
    if (row->wonIdEntry && AutoAdd() && name != row->name) m_database->MergeNameIntoList(row->wonIdEntry, name, true);
    row->name = name;
  }
  if (team != 0) row->team = team;
  if (Replaying()) return row;
  if (markPresent) row->flags |= PlayerFlag::kPresent;
  RefillSayTargets();
  return row;
}

PlayerRow* CPlayerTable::UpdateFromStatusLine(const std::string& name, int32_t userId, uint32_t wonId, int32_t frags,
                                              const std::string& time, const std::string& address, int32_t loss,
                                              int32_t ping, bool markPresent) {
  PlayerRow* row = FindOrAdd(name, userId, wonId);
  LinkWonId(*row, wonId, name);
  if (userId != 0) row->userId = userId;
  row->frags = frags;
  row->connectedTime = time;
  row->loss = loss;
  row->ping = ping;
  if (address != row->address) row->ipEntry = LookUpIp(address, name, true);
  if (!name.empty()) {
    if (name != row->name && AutoAdd()) {
      m_database->MergeNameIntoList(row->wonIdEntry, name, true);
      if (AutoAddIp()) m_database->MergeNameIntoList(row->ipEntry, name, true);
    }
    row->name = name;
  }
  row->address = address;
  if (markPresent) row->flags |= PlayerFlag::kPresent;
  return row;
}

PlayerRow* CPlayerTable::FindOrAddByName(const std::string& name) { return UpdateFromLogToken(name, 0, 0, 0, false, {}); }

void CPlayerTable::ClearRowFlags(uint32_t mask) {
  for (auto& row : m_rows) row->flags &= ~mask;
}

void CPlayerTable::ResetForNewMap() {
  for (auto& r : m_rows) {
    r->flags = 0;
    r->frags = r->teamKills = r->deaths = 0;
    r->team = 0;
    r->userId = 0;
    r->connectedTime.clear();
    r->loss = r->ping = 0;
    r->killTime = r->deathTime = 0;
  }
}

void CPlayerTable::Clear() {
  m_rows.clear();
  m_furtherTeams.clear();
}

bool CPlayerTable::ExpireRecentMarks(int64_t now) {
  bool changed = false;
  for (auto& r : m_rows) {
    if ((r->flags & PlayerFlag::kRecentMarks) == 0) continue;
    int64_t d = now - r->killTime;
    if (d < 0) d = 0;
    if (d > kRecentMarkSeconds) {
      r->flags &= ~PlayerFlag::kRecentMarks;
      changed = true;
    }
  }
  return changed;
}

TeamCode CPlayerTable::TeamCodeFromName(const std::string& name) {
  if (name.empty()) return 0;
  for (const KnownTeam& t : kKnownTeams)
    if (strcasecmp(name.c_str(), t.name) == 0) return t.code;
  for (size_t i = 0; i < m_furtherTeams.size(); ++i)
    if (!m_furtherTeams[i].empty() && strcasecmp(name.c_str(), m_furtherTeams[i].c_str()) == 0)
      return 12 + static_cast<TeamCode>(i);
  m_furtherTeams.push_back(name);
  return 12 + static_cast<TeamCode>(m_furtherTeams.size() - 1);
}

std::string CPlayerTable::TeamName(TeamCode team) const {
  if (team >= 0 && team < 12) return kTeamNames[team];
  const size_t n = static_cast<size_t>(team) - 12;
  if (team >= 12 && n < m_furtherTeams.size()) return m_furtherTeams[n];
  return {};
}

CPlayerTable::SayTargetList CPlayerTable::SayTargetEntries(bool adminMod, bool clanMod) const {
  SayTargetList entries{{" ", 0}, {" say ", 0}};
  if (adminMod)
    for (const char* s : kAdminModSays) entries.emplace_back(s, 0);
  if (clanMod)
    for (const char* s : kClanModSays) entries.emplace_back(s, 0);
  if (adminMod || clanMod) {
    for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it) {
      const PlayerRow& r = **it;
      if (r.name.empty()) continue;
      entries.emplace_back((adminMod ? "psay " : "cm_say @") + r.name + " ", r.userId);
    }
  }
  return entries;
}

void CPlayerTable::FillSayTargetCombo(SayTargetCombo& combo, bool adminMod, bool clanMod) const {
  FillSayTargetCombo(combo, SayTargetEntries(adminMod, clanMod));
}

void CPlayerTable::FillSayTargetCombo(SayTargetCombo& combo, const SayTargetList& entries) {
  const int selected = combo.Selected();
  const std::string oldText = selected >= 0 ? combo.Text(selected) : std::string();
  const int64_t oldData = selected >= 0 ? combo.Data(selected) : -1;
  combo.Clear();
  for (const auto& [text, data] : entries) combo.Add(text, data);
  int pick = -1;
  if (oldData != 0) {
    for (int i = combo.Count() - 1; i >= 0 && pick < 0; --i)
      if (combo.Data(i) == oldData) pick = i;
    if (pick < 0) pick = 0;
  } else if (!oldText.empty()) {
    for (int i = 0; i < combo.Count() && pick < 0; ++i)
      if (combo.Text(i) == oldText) pick = i;
  } else {
    pick = 1;
  }
  if (pick >= 0 && pick < combo.Count()) combo.Select(pick);
}

void CPlayerTable::RefillSayTargets() {
  if (Replaying()) return;
  const auto entries = SayTargetEntries(adminModPresent != 0, clanModPresent != 0);
  for (SayTargetCombo* combo : sayTargets) {
    if (!combo) continue;
    // A busy log names the same players over and over: a combo that already
    // holds these entries is left alone (the user's open list and choice stay).
    bool same = combo->Count() == static_cast<int>(entries.size()) && combo->Selected() >= 0;
    for (int i = 0; same && i < combo->Count(); ++i)
      same = combo->Text(i) == entries[static_cast<size_t>(i)].first && combo->Data(i) == entries[static_cast<size_t>(i)].second;
    if (same) continue;
    combo->SetRedraw(false);
    FillSayTargetCombo(*combo, entries);
    combo->SetRedraw(true);
  }
}

void CPlayerTable::RelinkDatabaseEntries() {
  for (auto& row : m_rows) {
    PlayerRow& r = *row;
    r.wonIdEntry = nullptr;
    if (m_database && IsUniqueWonId(r.wonId)) {
      r.wonIdEntry = m_database->FindEntry(r.wonId, 0);
      if (!r.wonIdEntry && AutoAdd()) r.wonIdEntry = m_database->CreateSightedEntry(r.wonId, WonIDFlag::kAutoAddWonID, r.name);
    }
    r.ipEntry = LookUpIp(r.address, r.name, true);
    if (!r.name.empty() && AutoAdd()) {
      m_database->MergeNameIntoList(r.wonIdEntry, r.name, true);
      if (AutoAddIp()) m_database->MergeNameIntoList(r.ipEntry, r.name, true);
    }
  }
}
