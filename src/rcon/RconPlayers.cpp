#include "rcon/RconPlayers.h"

#include <cstdlib>

#include "core/Address.h"
#include "core/SettingsRecord.h"
#include "platform/Clock.h"
#include "rcon/PlayerListCells.h"
#include "rcon/PlayerReplies.h"
#include "rcon/PlayerTable.h"
#include "rcon/RconControls.h"
#include "rcon/RconSession.h"

namespace {
bool UsableId(const std::string& text) { return !text.empty() && text != "0"; }
}  // namespace

CRconPlayers::CRconPlayers(CRconSession& owner, CPlayerTable& table) : m_table(table), m_session(owner) {
  session = &owner;
  m_table.replayRunning = &owner.Settings().m_logReplayRunning;
}

// --- readers

bool CRconPlayers::ReadStatusReply(const std::string& statusText) {
  if (view) view->ReadControls();
  const bool header = ReadStatusText(m_table, statusText);
  RefreshPlayerList();
  return header;
}

bool CRconPlayers::ReadUserReply(const std::string& text) {
  playerInfo.clear();
  infoRow = nullptr;
  if (view) view->ReadControls();
  std::optional<UserReply> reply = ParseUserReply(text);
  if (!reply) return false;
  // The answer concerns the row that was asked about, not the first row with
  // its WonID: every LAN player shares 4294967295 and every bot 0. None after
  // a status request or a reset.
  PlayerRow* row = m_table.HoldsRow(userInfoRow) ? userInfoRow : nullptr;
  if (reply->notInServer) {
    // The state stays; the time-out step ends it without a message.
    if (row) row->flags &= ~PlayerFlag::kPresent;
    RefreshPlayerList();
    return true;
  }
  const char* tag = "";
  const int team = TeamFromModel(reply->model, &tag);
  reply->model += tag;
  if (team != 0 && row) {
    row->team = team;
    RefreshPlayerList();
  }
  // Another player selected meanwhile (the click came while a request was
  // out): the answer is not shown under that player.
  if (!view || view->SelectedRow() == row) {
    playerInfo = "name: " + reply->name + " model: " + reply->model + " rate: " + reply->rate +
                 " uprate: " + reply->updateRate;
    infoRow = row;
  }
  m_session.Socket().state = RconState::Ready;
  if (view) view->ShowFields();
  m_session.General().RefreshConnectionState();
  return true;
}

void CRconPlayers::SetPluginFlags(bool adminMod, bool clanMod) {
  adminModPresent = m_table.adminModPresent = adminMod ? 1 : 0;
  clanModPresent = m_table.clanModPresent = clanMod ? 1 : 0;
}

void CRconPlayers::ResetConnection() {
  // The list lets go of the rows (and its selected one) before they are freed.
  if (view) view->RemoveAllRows();
  m_table.Clear();
  userInfoRow = nullptr;
  playerInfo.clear();
  infoRow = nullptr;
  RefreshPlayerList();
  if (view) view->ShowFields();
}

void CRconPlayers::FillControlInputs(RconControlInputs& in) const {
  const PlayerRow* row = view ? view->SelectedRow() : nullptr;
  in.playerRowSelected = row != nullptr;
  in.playerTeam = row ? row->team : 0;
}

void CRconPlayers::ConnectedTick() {
  if (!pageReady) return;
  StorePageSettings();
  const int64_t now = m_session.GetClock().MonotonicMs();
  if (autoUpdate && now - m_lastPeriodicMs > int64_t{m_session.Settings().m_rcon_p_autoupdatedelay} * 1000) {
    RequestStatus();
    m_lastPeriodicMs = now;
  }
}

// --- page

void CRconPlayers::Init() {
  RefreshPlayerList();
  pageReady = true;
  const CSettingsRecord& s = m_session.Settings();
  banAndKick = s.m_rcon_p_kickAndBann;
  banMinutes = s.m_rcon_p_bannTime;
  intervalText = std::to_string(s.m_rcon_p_autoupdatedelay);
  if (view) view->ShowFields();
  userInfoRow = nullptr;
}

void CRconPlayers::Activate() {
  m_session.General().RefreshConnectionState();
  m_session.Settings().m_lastRconPage = 3;
  RefreshPlayerList();
}

void CRconPlayers::RequestStatus() {
  CRconSocket& s = m_session.Socket();
  if (s.state != RconState::Ready) return;
  userInfoRow = nullptr;
  m_session.Status().Clear();
  s.state = RconState::GettingStatus;
  m_session.General().RefreshConnectionState();
  m_session.Send(m_session.Settings().m_rcon_usestat ? "stat\n" : "status\n", false);
}

void CRconPlayers::RefreshPlayerList() {
  refilling = true;
  m_table.RefillSayTargets();
  if (view) view->RefillList();
  refilling = false;
  m_shown = ShownRows();
}

std::vector<CRconPlayers::ShownRow> CRconPlayers::ShownRows() const {
  std::vector<ShownRow> shown;
  for (int i = m_table.RowCount() - 1; i >= 0; --i) {
    PlayerRow* row = m_table.Row(i);
    if (!row->Present()) continue;
    ShownRow s;
    s.row = row;
    s.cells.reserve(RconPlayerColumn::Count);
    for (int c = 0; c < RconPlayerColumn::Count; ++c) s.cells.push_back(PlayerCellText(*row, c, m_table));
    s.flags = row->flags;
    s.team = row->team;
    s.image = PlayerRowImage(*row, m_table.Database());
    shown.push_back(std::move(s));
  }
  return shown;
}

void CRconPlayers::RefreshChangedPlayers() {
  if (!view) return m_table.RefillSayTargets();
  std::vector<ShownRow> now = ShownRows();
  bool sameRows = now.size() == m_shown.size();
  for (size_t i = 0; sameRows && i < now.size(); ++i) sameRows = now[i].row == m_shown[i].row;
  if (!sameRows) return RefreshPlayerList();
  std::vector<PlayerRow*> changed;
  uint32_t columns = 0;
  for (size_t i = 0; i < now.size(); ++i) {
    const ShownRow& a = now[i];
    const ShownRow& b = m_shown[i];
    uint32_t rowColumns = 0;
    for (int c = 0; c < RconPlayerColumn::Count; ++c)
      if (a.cells[static_cast<size_t>(c)] != b.cells[static_cast<size_t>(c)]) rowColumns |= 1u << c;
    if (rowColumns || a.flags != b.flags || a.team != b.team || a.image != b.image) changed.push_back(a.row);
    columns |= rowColumns;
  }
  refilling = true;
  m_table.RefillSayTargets();
  if (view && !changed.empty()) view->UpdateRows(changed, columns);
  refilling = false;
  m_shown = std::move(now);
}

void CRconPlayers::OnPlayerSelected(PlayerRow* row) {
  if (refilling || !row || !pageReady) return;
  if (row != infoRow) {
    // The text described the player selected before.
    playerInfo.clear();
    infoRow = nullptr;
    if (view) view->ShowPlayerInfo();
  }
  if (m_session.State() == RconState::Ready) {
    const std::string wonId = PlayerCellText(*row, RconPlayerColumn::WonId, m_table);
    const std::string userId = PlayerCellText(*row, RconPlayerColumn::Id, m_table);
    if (UsableId(wonId) && UsableId(userId)) {
      userInfoRow = row;
      m_session.Send("user " + userId + "\n\n", false);
      m_session.Socket().state = RconState::GettingUser;
    }
  }
  m_session.General().RefreshConnectionState();
}

void CRconPlayers::StorePageSettings() {
  if (pageReady && view) view->ReadControls();
  CSettingsRecord& s = m_session.Settings();
  s.m_rcon_p_kickAndBann = banAndKick;
  s.m_rcon_p_bannTime = banMinutes;
  long interval = std::strtol(intervalText.c_str(), nullptr, 10);
  if (interval <= 0) interval = 1;
  if (interval >= 100) interval = 99;
  s.m_rcon_p_autoupdatedelay = static_cast<int>(interval);
  intervalText = std::to_string(interval);
  if (pageReady && view) view->ShowFields();
}

void CRconPlayers::OnAutoUpdateClicked(bool checked) {
  autoUpdate = 0;
  if (!view || view->ReadControls()) autoUpdate = checked ? 1 : 0;
  if (view) view->ShowFields();
  m_session.General().RefreshConnectionState();
}

void CRconPlayers::Tick() {
  const int64_t now = m_session.GetClock().MonotonicMs();
  if (m_lastTickMs != 0 && now - m_lastTickMs < 500) return;
  m_lastTickMs = now;
  if (m_session.Settings().m_logReplayRunning) return;
  pageClock = m_session.GetClock().WallSeconds();
  m_table.ExpireRecentMarks(pageClock);
  if (view) view->RepaintList();
}

// --- buttons

std::string CRconPlayers::SelectedColumnText(int column) const {
  if (m_session.State() != RconState::Ready || !view) return {};
  const PlayerRow* row = view->SelectedRow();
  return row ? PlayerCellText(*row, column, m_table) : std::string();
}

void CRconPlayers::SendCommand(const std::string& command) { m_session.Send(command, true); }

bool CRconPlayers::BanMinutes(uint32_t* minutes) {
  if (view) view->ReadControls();
  std::string_view text = banMinutes;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  uint64_t value = 0;
  bool ok = !text.empty() && text.size() <= 9;
  for (char c : text) {
    if (c < '0' || c > '9') ok = false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (!ok) {
    // A typing slip must not become a permanent ban.
    m_session.GetPrompt().Message("Please enter the ban time in minutes (0 bans permanently).", "Ban",
                                  PromptIcon::Error);
    return false;
  }
  *minutes = static_cast<uint32_t>(value);
  return true;
}

void CRconPlayers::OnKick() {
  const std::string id = SelectedColumnText(RconPlayerColumn::Id);
  if (id.empty()) return;
  SendCommand("kick # " + id + "\n\n");
  RequestStatus();
}

void CRconPlayers::OnBanIp() {
  std::string address = SelectedColumnText(RconPlayerColumn::Address);
  if (address.empty()) return;
  address = address.substr(0, address.find(':'));
  uint32_t ip = 0;
  int port = 0;
  const std::string normalized = NormalizeAddress(address, address.size(), &ip, &port, PortMode::Optional);
  uint32_t minutes = 0;
  if (normalized.empty() || ip == 0 || !BanMinutes(&minutes)) return;
  SendCommand("addip " + std::to_string(minutes) + " " + FormatPackedAddress(ip) + "\n\n");
  if (banAndKick)
    OnKick();
  else
    RequestStatus();
}

std::string CRconPlayers::SelectedOwnWonId(const char* caption) {
  const std::string wonId = SelectedColumnText(RconPlayerColumn::WonId);
  const PlayerRow* row = view ? view->SelectedRow() : nullptr;
  if (wonId.empty() || !row) return {};
  if (IsUniqueWonId(row->wonId)) return wonId;
  // The server takes the command for whoever it finds first with that id:
  // every LAN or unauthenticated player shares 4294967295, every bot 0.
  const char* why = row->wonId == 0 ? "the wonid column shows 0, as for a bot or a player the server knows no id of"
                                     : "4294967295 is the id every LAN or unauthenticated player shares, so the "
                                       "command would reach all of them";
  m_session.GetPrompt().Message(std::string("This player has no WonID of his own: ") + why +
                                    ". Kick or Bann IP reach him. Nothing was sent.",
                                caption, PromptIcon::Error);
  return {};
}

void CRconPlayers::OnBanId() {
  const std::string wonId = SelectedOwnWonId("Bann ID");
  uint32_t minutes = 0;
  if (wonId.empty() || !BanMinutes(&minutes)) return;
  SendCommand("banid " + std::to_string(minutes) + " " + wonId + (banAndKick ? " kick" : "") + "\n\n");
  RequestStatus();
}

void CRconPlayers::OnChangeTeam() {
  const std::string wonId = SelectedOwnWonId("Change team");
  if (wonId.empty()) return;
  // The team is the selected player's own.
  const PlayerRow* row = view ? view->SelectedRow() : nullptr;
  if (row && row->team == 1) SendCommand("admin_command admin_ct " + wonId + "\n\n");
  if (row && row->team == 2) SendCommand("admin_command admin_t " + wonId + "\n\n");
  RequestStatus();
}

void CRconPlayers::OnSlap() {
  const std::string id = SelectedColumnText(RconPlayerColumn::Id);
  if (id.empty()) return;
  SendCommand("admin_command admin_slap " + id + "\n\n");
  RequestStatus();
}

void CRconPlayers::OnSlay() {
  const std::string id = SelectedColumnText(RconPlayerColumn::Id);
  if (!id.empty()) SendCommand("admin_command admin_slay " + id + "\n\n");
}

void CRconPlayers::OnBury() {
  const std::string id = SelectedColumnText(RconPlayerColumn::Id);
  if (!id.empty()) SendCommand("admin_command admin_bury " + id + "\n\n");
}

void CRconPlayers::OnVoteKick() {
  if (m_session.General().AdminModPresent()) {
    const std::string id = SelectedColumnText(RconPlayerColumn::Id);
    if (!id.empty()) SendCommand("admin_command admin_vote_kick " + id + "\n\n");
  } else {
    const std::string wonId = SelectedOwnWonId("vote_kick");
    if (!wonId.empty()) SendCommand("cm_votekick " + wonId + "\n\n");
  }
}
