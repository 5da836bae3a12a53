// The server player list: the selected server's players answer, the friends
// plug-in's list and the Pellux status answer all feed the same table rows,
// matched by name; the end of an update copies the table into the list.
#include <cstdlib>

#include "core/PlayerDirectory.h"
#include "core/ServerManager.h"
#include "core/ServerPlayerTable.h"
#include "core/SettingsRecord.h"

namespace {

// The standard decimal conversion of a frags text.
long FragsValue(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

}  // namespace

void CServerManager::UpdatePlayerList(int mode, const PlayerListTexts& row) {
  using namespace PlayerRowState;
  switch (mode) {
    case 0:
      m_players->Clear();
      for (uint32_t& s : m_playerStates) s = 0;
      break;
    case 1:
      // A frags mark lasts four further updates; everything else starts over.
      for (uint32_t& s : m_playerStates) {
        if ((s & (kFragsDown | kFragsUp)) && (s & kAgeMask) != kAgeLimit)
          s = (s & (kFragsDown | kFragsUp)) | ((s & kAgeMask) + kAgeStep);
        else
          s = 0;
      }
      break;
    case 2:
    case 3: UpdatePlayerRow(mode, row); break;
    case 4: FillPlayersList(); break;
    default: break;
  }
}

void CServerManager::UpdatePlayerRow(int mode, const PlayerListTexts& in) {
  using namespace PlayerRowState;
  ServerPlayerTable& t = *m_players;
  if (in.name.empty()) return;  // an empty name would read as a free row
  int row = t.FindRow(in.name);
  if (row < 0) {
    for (int r = 0; r < kPlayerRows && row < 0; ++r)
      if (t.IsFree(r)) row = r;
    if (row < 0) return;  // the table is full: the player is not shown
    t.ClearRow(row);
  }
  std::string* texts = t.texts[row];
  uint32_t& state = m_playerStates[row];
  state |= kSeen;
  if (mode == 3) state |= kFromPlugin;

  std::string& frags = texts[PlayerColumn::Frags];
  if (!frags.empty()) {
    const long before = FragsValue(frags), now = FragsValue(in.frags);
    if (now < before) state = (state & ~kAgeMask) | kFragsDown;
    if (now > before) state = (state & ~kAgeMask) | kFragsUp;
  }
  frags = in.frags;
  texts[PlayerColumn::Name] = in.name;
  if (!in.ping.empty()) texts[PlayerColumn::Ping] = in.ping;
  if (mode == 2) {
    texts[PlayerColumn::Time] = in.time;
    return;
  }

  PlayerDirectory* db = t.Directory();
  if (const auto wonId = ParseWonIdText(in.wonId)) {
    t.wonIdEntry[row] = db ? db->LinkServerPlayer(*wonId, 0, in.name) : nullptr;
    texts[PlayerColumn::WonID] = in.wonId;
  }
  texts[PlayerColumn::UserId] = in.userId;
  texts[PlayerColumn::Team] = in.team;
  if (!in.valueA.empty()) texts[PlayerColumn::ValueA] = in.valueA;
  if (!in.valueB.empty()) texts[PlayerColumn::ValueB] = in.valueB;

  if (!in.ip.empty() && texts[PlayerColumn::Ip].empty()) {
    if (const auto ip = ParsePlayerAddress(in.ip); ip && db) t.ipEntry[row] = db->LinkServerPlayer(*ip, 1, in.name);
  }
  if (!in.ip.empty()) texts[PlayerColumn::Ip] = in.ip;
  if (!in.time.empty()) texts[PlayerColumn::Time] = in.time;
}

void CServerManager::FillPlayersList() {
  ServerPlayerTable& t = *m_players;
  for (int row = 0; row < kPlayerRows; ++row) {
    if (m_playerStates[row] & PlayerRowState::kSeen) continue;
    m_playerStates[row] = 0;
    for (int c = 0; c <= PlayerColumn::Ip; ++c) t.texts[row][c].clear();
    t.wonIdEntry[row] = t.ipEntry[row] = nullptr;
  }
  t.showIdentities = m_settings.m_getwonids != 0 || m_settings.m_getPelluxWonids != 0;

  PlayerListControl* list = m_view.PlayersList();
  if (!list) return;
  const std::string selected = list->SelectedName();
  const int oldCount = list->ItemCount();
  const PlayerDirectory* db = t.Directory();
  int shown = 0;
  for (int row = 0; row < kPlayerRows; ++row) {
    if (t.IsFree(row)) continue;
    int image = 1;
    if (hooks.isNicknameBuddy && hooks.isNicknameBuddy(t.texts[row][PlayerColumn::Name])) {
      image = 0;
    } else if (const WonIDEntry* e = t.DatabaseEntry(row); e && db) {
      image = db->PlayerImage(*e);
    }
    list->SetItem(shown, oldCount, PackPlayerItem(m_playerStates[row], row, t.texts[row][PlayerColumn::Team]), image);
    ++shown;
  }
  list->DeleteItemsFrom(shown);
  list->Resort();
  list->SelectName(selected);
}
