#include "core/ServerManager.h"

#include <algorithm>
#include <sys/resource.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/Address.h"
#include "core/QueryMessageLimiter.h"
#include "core/ServerListFile.h"
#include "core/ServerTable.h"
#include "core/ServerPlayerTable.h"
#include "core/ShowLastError.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"

namespace {
std::string Printf(const char* fmt, int a, int b) {
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, a, b);
  return buf;
}
}  // namespace

CServerManager::CServerManager(Services s, CSettingsRecord& settings, std::string version)
    : m_loop(s.loop),
      m_clock(s.clock),
      m_prompt(s.prompt),
      m_view(s.view),
      m_progressRunner(s.progress),
      m_table(s.table),
      m_settings(settings),
      m_version(std::move(version)) {
  m_lanTable = s.lanTable ? s.lanTable : g_lanServerTable;
  m_players = s.players ? s.players : g_serverPlayerTable;
  if (!m_players) {
    m_ownPlayers = std::make_unique<ServerPlayerTable>();
    m_players = m_ownPlayers.get();
  }
  m_localAddr = s.localAddr;
  trackerUserId = ReadSettingInt("buddyt_id", 0);
  ReadSettingString(trackerPassword, "buddyt_pw", "");
  m_options.getWonIds = m_settings.m_getwonids != 0;
  m_options.getPelluxWonIds = m_settings.m_getPelluxWonids != 0;
  m_limiter = std::make_unique<QueryMessageLimiter>(m_clock);
  m_context = std::make_unique<QuerySocketContext>(
      QuerySocketContext{m_loop, m_clock, m_prompt, *m_limiter, m_options, s.buddies, nullptr});

  m_master = std::make_unique<CMasterSocket>(*this, m_loop, m_clock, m_prompt, s.resolve);
  m_master->Open(0, s.localAddr);

  for (int i = 0; i < kSocketCount && !m_quitRequested; ++i) {
    auto socket = std::make_unique<CQuerySocket>(*m_context, *this, i, 0, false, s.localAddr);
    if (!socket->IsOpen()) {
      m_quitRequested = true;
      break;
    }
    m_sockets.push_back(std::move(socket));
  }
  if (!m_sockets.empty()) m_sockets[0]->SetSelectedServerSocket(true);

  // Whatever takes a record out of the table lets go of it everywhere.
  m_removalListener = m_table.AddRemovalListener([this](ServerRecord& r) { OnRecordLeaving(r); });

  if (m_settings.m_LastFiles[0].empty()) m_settings.m_LastFiles[0] = DefaultServerListFile();
  SetState(Ready);
}

CServerManager::~CServerManager() {
  SaveServerList({}, false);
  ClearServerList(false);
  WriteSettingInt("buddyt_id", trackerUserId);
  // The password is kept only when the user did not ask to forget it.
  WriteSettingString("buddyt_pw", (m_settings.m_buddyt_flags & 1) ? std::string() : trackerPassword);
  m_table.RemoveRemovalListener(m_removalListener);
  for (auto& s : m_sockets) s->Reset(false);
  DeleteLanSocket();
  m_rows.clear();
  if (hooks.ending) hooks.ending();
}

// --- state and status bar ---------------------------------------------------

std::string CServerManager::StateText(ServerManagerState state, bool lanScan, int pings, int timeouts,
                                      const std::string& runningGame) {
  switch (state) {
    case Ready: return lanScan ? "Scanning LAN..." : "Ready";
    case GettingList: return "Getting Server List";
    case StoppingList: return "Stopping Server List";
    case PingingAll: return "Pinging full List" + Printf("(%d Pings, %d timeouts)", pings, timeouts);
    case WaitingPingEnd: return "Waiting for End of Pinging" + Printf("(%d Pings, %d timeouts)", pings, timeouts);
    case RunningGame: return lanScan ? "Scanning LAN..." : "Running game (" + runningGame + ") ...";
    case RunningPunkBuster: return "Running PunkBuster ...";
    case WaitingFreeSlot: return "Waiting for a free slot ...";
    case PingingShown: return "Pinging shown server" + Printf("(%d Pings, %d timeouts)", pings, timeouts);
    case WaitingTool: return "Waiting for a tool...";
  }
  return {};
}

std::string CServerManager::SocketZeroText() const {
  const CQuerySocket* s0 = m_sockets.empty() ? nullptr : m_sockets[0].get();
  const uint32_t pending = s0 ? s0->GetPending() : 0;
  return pending == 0 ? "Ready" : "Pinging " + PendingWords(pending);
}

void CServerManager::SetState(ServerManagerState state) {
  m_state = state;
  m_view.SetStatusText(0, StateText(state, m_view.LanScanRunning(), m_pingsDone, m_timeouts, m_runningGame));
  m_view.SetStatusText(1, Printf("Viewing %d of %d Server", ShownRows(), m_table.Count()));
  m_view.SetStatusText(2, state == Ready ? SocketZeroText() : Printf("%d working slots", m_workingSlots, 0));
}

// --- the ping pass ----------------------------------------------------------

int CServerManager::PortLimit() const {
  return std::clamp(m_settings.m_PortAnz, 1, static_cast<int>(m_sockets.size()));
}

ServerRecord* CServerManager::NextServerToQuery(ServerRecord* last) {
  if (m_state != PingingShown && !last) {
    if (m_passCursor >= 0) m_table.EndIteration(m_passCursor);
    m_passCursor = m_table.BeginIteration();  // -1 when none is free: the walk yields nothing
  }
  return TakeNextRecord();
}

ServerRecord* CServerManager::TakeNextRecord() {
  if (m_state == PingingShown) {
    if (m_shownCursor >= ShownRows()) return nullptr;
    return m_rows[m_shownCursor++];
  }
  if (m_passCursor < 0) return nullptr;
  ServerRecord* next = m_table.Next(m_passCursor);
  if (!next) {
    m_table.EndIteration(m_passCursor);
    m_passCursor = -1;
  }
  return next;
}

void CServerManager::StartListQueryOn(CQuerySocket& socket, ServerRecord* record) {
  socket.StartListQuery(record, m_settings.m_DontGetRules != 0, m_settings.m_dontGetPlayers != 0, m_searchText);
}

bool CServerManager::PassRunning() const {
  return m_state == PingingAll || m_state == WaitingPingEnd || m_state == PingingShown;
}

bool CServerManager::PassFeeding() const { return m_state == PingingAll || m_state == PingingShown; }

ServerManagerState CServerManager::PingServers(bool shownOnly, const std::optional<std::string>& searchText) {
  if (m_state == Ready) return StartPass(shownOnly, searchText);
  if (PassRunning()) PassTick();
  return m_state;
}

// Fills the first slots, then runs the progress dialog, whose loop carries
// the pass's ticks, until the pass ends or is stopped.
ServerManagerState CServerManager::StartPass(bool shownOnly, const std::optional<std::string>& searchText) {
  if (m_table.Count() == 0) return m_state;
  ResetSelectedSocket(true);
  m_pingsDone = m_timeouts = m_workingSlots = m_shownCursor = 0;
  m_searchText = searchText;
  SetState(shownOnly ? PingingShown : PingingAll);

  ServerRecord* last = nullptr;
  bool exhausted = false;
  const int limit = PortLimit();
  for (int i = 1; i < limit; ++i) {
    ServerRecord* next = NextServerToQuery(last);
    if (!next) {
      exhausted = true;
      break;
    }
    last = next;
    StartListQueryOn(*m_sockets[i], next);
    ++m_workingSlots;
    m_repaint = true;
  }
  if (exhausted) SetState(WaitingPingEnd);

  PingProgress progress;
  progress.total = shownOnly ? ShownRows() : m_table.Count();
  progress.slider = std::clamp(m_settings.m_PortAnz, PingProgress::kSliderMin, PingProgress::kSliderMax);
  progress.fastMode = m_settings.m_fastmode != 0;
  progress.dontGetRules = m_settings.m_DontGetRules != 0;
  progress.dontGetPlayers = m_settings.m_dontGetPlayers != 0;
  progress.searchText = m_searchText;
  m_progress = &progress;
  if (m_workingSlots > 0) m_progressRunner.RunModal(progress);
  m_progress = nullptr;

  m_view.RunStopCommand();
  if (PassFeeding()) SetState(WaitingPingEnd);
  if (m_workingSlots <= 0 && m_state == WaitingPingEnd) EndPass();
  return m_state;
}

void CServerManager::PassTick() {
  FollowProgressDialog();
  if (!RefillOrphanedSlots()) return;
  RetireTimedOutSlots();
}

// The dialog's slider may open more slots; its switches go to the settings.
void CServerManager::FollowProgressDialog() {
  const int n = m_progress ? m_progress->UpdateProgress(m_pingsDone) : -1;
  const int sockets = static_cast<int>(m_sockets.size());
  if (n > m_settings.m_PortAnz && PassFeeding()) {
    for (int i = std::max(1, m_settings.m_PortAnz); i < std::min(n, sockets); ++i) {
      if (m_sockets[i]->GetPending() != 0) continue;
      ServerRecord* next = TakeNextRecord();
      if (!next) {
        SetState(WaitingPingEnd);
        break;
      }
      StartListQueryOn(*m_sockets[i], next);
      ++m_workingSlots;
    }
  }
  if (n != -1) m_settings.m_PortAnz = n;
  if (m_progress) {
    m_settings.m_fastmode = m_progress->fastMode;
    m_settings.m_DontGetRules = m_progress->dontGetRules;
    m_settings.m_dontGetPlayers = m_progress->dontGetPlayers;
  }
}

// Slots whose server left the table mid-query take the next one or retire;
// false when the last one retiring ended the pass.
bool CServerManager::RefillOrphanedSlots() {
  std::vector<int> orphaned;
  orphaned.swap(m_orphanedSlots);
  for (int i : orphaned) {
    ServerRecord* next = nullptr;
    if (i < PortLimit() && PassFeeding()) next = TakeNextRecord();
    if (next) {
      StartListQueryOn(*m_sockets[i], next);
    } else if (--m_workingSlots <= 0) {
      EndPass();
      return false;
    }
  }
  return true;
}

void CServerManager::RetireTimedOutSlots() {
  const int sockets = static_cast<int>(m_sockets.size());
  const int64_t now = m_clock.MonotonicMs();
  auto timedOut = [&](const CQuerySocket& s) {
    return s.IsTimedOut(now, m_settings.m_TimeoutAll, m_settings.m_fastmode != 0, m_settings.m_maxPingFilter);
  };
  // Answers that arrived while the window was busy count before any silence does;
  // reading them may end the pass.
  for (int i = 1; i < sockets; ++i)
    if (timedOut(*m_sockets[i])) m_sockets[i]->ReadWaitingAnswers();
  if (!PassRunning()) return;
  for (int i = 1; i < sockets; ++i) {
    CQuerySocket& s = *m_sockets[i];
    if (!timedOut(s)) continue;
    if (ServerRecord* r = s.Record()) r->status = ServerStatus::kTimedOut;
    ++m_timeouts;
    s.Reset(false);
    ++m_pingsDone;
    m_repaint = true;

    ServerRecord* next = nullptr;
    if (i < PortLimit() && PassFeeding()) next = TakeNextRecord();
    if (next) {
      StartListQueryOn(s, next);
      continue;
    }
    // Retire the slot.
    --m_workingSlots;
    if (m_workingSlots <= 0) {
      EndPass();
      break;
    }
    if (i < PortLimit()) SetState(WaitingPingEnd);
  }
  SetState(m_state);
}

void CServerManager::EndPass() {
  m_workingSlots = 0;
  if (m_passCursor >= 0) {
    m_table.EndIteration(m_passCursor);
    m_passCursor = -1;
  }
  ApplyFilters(0);
  RestoreNormalPriority();
  SetState(Ready);
  if (m_progress) {
    m_progress->endRequested = true;
    m_progressRunner.End();
  }
  SortList();
}

void CServerManager::OnQueryFinished(ServerRecord& record, int socketIndex, bool isSelected) {
  record.lastAnswerTime = static_cast<int32_t>(m_clock.WallSeconds());
  if (record.flags & ServerFlag::kSecure)
    record.addonSummary = record.addonSummary.empty() ? "VSM" : "VSM, " + record.addonSummary;

  if (!isSelected) {
    ++m_pingsDone;
    --m_workingSlots;
    if (PassFeeding() && socketIndex < PortLimit()) {
      CQuerySocket* s = Socket(socketIndex);
      ServerRecord* next = s ? TakeNextRecord() : nullptr;
      if (next) {
        StartListQueryOn(*s, next);
        ++m_workingSlots;
      } else {
        SetState(WaitingPingEnd);
      }
    }
    if (m_state == WaitingPingEnd && m_workingSlots < 1) EndPass();
    m_repaint = true;
    return;
  }
  FinishSelectedPoll(record);
}

void CServerManager::FinishSelectedPoll(ServerRecord& record) {
  m_lastPoll = m_clock.MonotonicMs();
  if (int row = FindRecordRow(&record); row >= 0) m_view.RowChanged(row);
  UpdatePlayerList(4, {});
  m_sockets[0]->Reset(false);
  m_view.UpdateTrayIcon(record);
  if (m_settings.m_beepOnEnterLeave && m_previousPlayers >= 0 && m_previousPlayers != record.players) m_view.Beep();
  m_previousPlayers = record.players;
  m_view.ShowRecordInRcon(record);
  m_view.SetPlayerListMarks(m_view.IsRconPeer(record), !record.adminModVersion.empty(),
                            !record.clanModVersion.empty());
}

void CServerManager::PollSelectedServer() {
  if (m_sockets.empty()) return;
  CQuerySocket& s0 = *m_sockets[0];
  const int64_t now = m_clock.MonotonicMs();
  if (s0.IsTimedOut(now, m_settings.m_TimeoutSingle, false, 0)) s0.ReadWaitingAnswers();
  if (s0.IsTimedOut(now, m_settings.m_TimeoutSingle, false, 0)) {
    ServerRecord* r = s0.Record();
    const uint32_t pending = s0.GetPending();
    if (r && (pending == 0x20 || pending == 0x40)) {
      r->status = ServerStatus::kAnswered;
      OnQueryFinished(*r, 0, true);
    } else if (r) {
      r->ping = kNoPing;
      r->status = ServerStatus::kTimedOut;
      m_view.SetPlayerListMarks(m_view.IsRconPeer(*r), !r->adminModVersion.empty(), !r->clanModVersion.empty());
      if (int row = FindRecordRow(r); row >= 0) m_view.RowChanged(row);
      m_view.UpdateTrayIcon(*r);
      s0.Reset(false);
      m_lastPoll = now;
    }
  }
  if (!m_settings.m_AutoPing || s0.GetPending() != 0 || now - m_lastPoll <= m_settings.m_PingDelay) return;
  ServerRecord* selected = SelectedRecord();
  if (!selected) return;
  s0.StartDetailQuery(selected, m_selectionMark);
  m_view.RowChanged(m_selectionMark);
}

void CServerManager::ResetSelectedSocket(bool restore) {
  if (!m_sockets.empty()) m_sockets[0]->Reset(restore);
}

// --- master fetch -------------------------------------------------------------

int CServerManager::FetchServerList() {
  if (m_state == Ready) {
    // The master's list replaces what a list or a link brought, never what
    // the user made of a server: the master's answer finds such a record in
    // the table and refreshes it where it is.
    KeepOnly([](const ServerRecord& r) { return r.favorite != 0 || ServerListFile::HoldsUserSettings(r); });
    SetState(GettingList);
    if (hooks.masterFilters) m_master->SetFilters(hooks.masterFilters());
    std::string masterHost;
    int masterPort = 0;
    m_settings.SelectMasterServer(masterHost, masterPort);
    m_master->SetMasterAddress(static_cast<uint16_t>(masterPort), masterHost);
    MasterFetchLimits limits;
    limits.limitListFetch = m_settings.m_LimitListFetch != 0;
    limits.limitListFetchCount = m_settings.m_LimitListFetchCount;
    limits.timeoutListfetchMs = m_settings.m_TimeoutListfetch;
    limits.batchTimeoutMs = m_settings.m_TimeoutTick;
    m_master->SetLimits(limits);
    m_received = 0;
    m_master->StartFetch();
    return 0;
  }
  if (m_state == GettingList) {
    SetState(StoppingList);
    return 0;
  }
  return m_state;
}

void CServerManager::ParseMasterReply(const uint8_t* p, size_t n) {
  for (size_t i = 0; p && i + 6 <= n; i += 6) {
    uint32_t ip;
    std::memcpy(&ip, p + i, 4);
    const int32_t port = (p[i + 4] << 8) | p[i + 5];
    // A master's list must not make the program send where no server can be.
    if (!IsServerAddress(ip, port)) continue;
    const uint32_t hostOrder = (static_cast<uint32_t>(p[i]) << 24) | (p[i + 1] << 16) | (p[i + 2] << 8) | p[i + 3];
    const int country = hooks.countryOf ? hooks.countryOf(hostOrder) : -1;
    if (hooks.countryAllowed && !hooks.countryAllowed(country)) {
      m_repaint = true;
      continue;
    }
    ServerRecord* r = m_table.FindOrAdd(FormatPackedAddress(ip), port, ip);
    if (!r) continue;
    r->queryKind = 1;
    r->countryIndex = country >= 0 ? static_cast<uint16_t>(2 * country) : kCountryNone;
    ++m_received;
    m_repaint = true;
  }
  if (m_state != Ready) return;
  // The fetch has ended: show every server, unfiltered, then ping them all.
  ServerRecord* selected = SelectedRecord();
  m_rows.clear();
  m_table.ForEach([this](ServerRecord& r) { m_rows.push_back(&r); });
  KeepSelectionOn(selected);
  m_view.RowsReset();
  if (!SortList()) return;
  // Reached from the master socket or the tick: the pass's dialog comes up
  // after they return.
  m_view.PostModal([this] {
    if (m_state == Ready) PingServers(false, std::nullopt);
  });
}

// --- the shown list -------------------------------------------------------------

ServerRecord* CServerManager::SelectedRecord() const {
  return m_selectionMark >= 0 && m_selectionMark < ShownRows() ? m_rows[m_selectionMark] : nullptr;
}

ServerRecord* CServerManager::AddServer(const std::string& addressText, int32_t port, uint32_t ip, bool insertRow,
                                        int* rowOut) {
  if (rowOut) *rowOut = -1;
  // The one door into the list for every other part: nothing gets in that
  // the next ping pass must not send to.
  if (!IsServerAddress(ip, port)) return nullptr;
  ServerRecord* r = m_table.FindOrAdd(addressText, port, ip);
  if (!r) return nullptr;
  if (insertRow) {
    int row = FindRecordRow(r);
    if (row < 0) row = InsertServerRow(r, -1);
    if (rowOut) *rowOut = row;
  }
  return r;
}

int CServerManager::InsertServerRow(ServerRecord* record, int position) {
  if (position < 0 || position > ShownRows()) position = ShownRows();
  m_rows.insert(m_rows.begin() + position, record);
  if (m_selectionMark >= position) ++m_selectionMark;
  FollowRowsFrom(position, 1);
  m_view.RowInserted(position);
  return position;
}

int CServerManager::FindServerRow(uint32_t ip, int32_t port, ServerRecord** recordOut) const {
  for (int i = 0; i < ShownRows(); ++i) {
    if (m_rows[i]->ip == ip && m_rows[i]->port == port) {
      if (recordOut) *recordOut = m_rows[i];
      return i;
    }
  }
  return -1;
}

int CServerManager::FindRecordRow(const ServerRecord* record) const {
  auto it = std::find(m_rows.begin(), m_rows.end(), record);
  return it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
}

void CServerManager::DeleteServerRow(int row) {
  if (row < 0 || row >= ShownRows() || m_table.Count() == 0) return;
  RemoveServer(m_rows[row]);
}

void CServerManager::RemoveRowOnly(int row) {
  if (row < 0 || row >= ShownRows()) return;
  m_rows.erase(m_rows.begin() + row);
  if (m_selectionMark == row) m_selectionMark = -1;
  else if (m_selectionMark > row) --m_selectionMark;
  FollowRowsFrom(row, -1);
  m_view.RowRemoved(row);
}

// The row numbers kept between steps (the shown-rows pass, "Continue find")
// go on from the same server when a row comes or goes before them.
void CServerManager::FollowRowsFrom(int row, int delta) {
  if (m_shownCursor > row) m_shownCursor += delta;
  if (findPosition > row) findPosition += delta;
}

void CServerManager::RestoreNormalPriority() {
  // Only a raised nice value needs undoing; lowering it again may need
  // privileges, and a failure is reported as the original did.
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, 0);
  if (errno != 0 || nice == 0) return;
  if (setpriority(PRIO_PROCESS, 0, 0) != 0) {
    m_prompt.Message("Err ClasPriority", "Error", PromptIcon::Error);
    ShowLastError(m_prompt);
  }
}

void CServerManager::RemoveServer(ServerRecord* record) {
  if (!record) return;
  m_lastPoll = 0;
  m_previousPlayers = -1;
  ResetSelectedSocket(true);
  m_table.Remove(record, true);  // OnRecordLeaving detaches it everywhere
}

void CServerManager::OnRecordLeaving(ServerRecord& record) {
  // Whichever path removes the selected server (a command, a moved dynamic
  // address, another window), its poll state goes with it: the next selected
  // server starts fresh, without a beep for a count it never had.
  if (&record == SelectedRecord() || (!m_sockets.empty() && m_sockets[0]->Record() == &record)) {
    m_lastPoll = 0;
    m_previousPlayers = -1;
    ResetSelectedSocket(true);
  }
  for (auto& s : m_sockets) {
    if (s->Record() != &record) continue;
    // A list query in flight loses its server; the next tick gives its
    // slot the next record (the table is mid-change here).
    if (s->GetPending() != 0 && s->Index() != 0) {
      m_orphanedSlots.push_back(s->Index());
      ++m_pingsDone;
    }
    s->Forget(&record);
  }
  for (int row = ShownRows() - 1; row >= 0; --row)
    if (m_rows[row] == &record) RemoveRowOnly(row);
}

void CServerManager::ClearServerList(bool keepFavorites) {
  if (keepFavorites) {
    KeepOnly([](const ServerRecord& r) { return r.favorite != 0; });
    return;
  }
  m_previousPlayers = -1;
  ResetSelectedSocket(true);
  m_rows.clear();
  m_selectionMark = -1;
  m_view.RowsReset();
  m_table.Clear();
}

void CServerManager::KeepOnly(const std::function<bool(const ServerRecord&)>& keep) {
  m_previousPlayers = -1;
  ResetSelectedSocket(true);
  m_rows.clear();
  m_selectionMark = -1;
  m_view.RowsReset();
  std::vector<ServerRecord*> doomed;
  m_table.ForEach([&](ServerRecord& r) {
    if (!keep(r)) doomed.push_back(&r);
  });
  for (ServerRecord* r : doomed) m_table.Remove(r, true);
  m_table.ForEach([this](ServerRecord& r) { m_rows.push_back(&r); });
  m_view.RowsReset();
  SortList();
}

void CServerManager::ToggleFavorite(int row) {
  if (row < 0 || row >= ShownRows()) return;
  m_rows[row]->favorite = m_rows[row]->favorite ? 0 : 1;
  m_view.RowChanged(row);
}

void CServerManager::ApplyFilters(int mode) {
  m_previousPlayers = -1;
  ResetSelectedSocket(true);
  ServerRecord* selected = SelectedRecord();
  m_rows.clear();
  m_table.ForEach([this](ServerRecord& r) {
    if (!hooks.filter || hooks.filter(r)) m_rows.push_back(&r);
  });
  // Without a sort column or key the table order stays.
  if (hooks.sortRows) hooks.sortRows(m_rows);
  KeepSelectionOn(selected);
  m_view.RowsReset();
  m_repaint = true;
}

// A rebuild never hands the selection to whatever server lands on its row:
// it stays on the server the user picked, or, where that one is no longer
// shown, on none until the user picks again.
void CServerManager::KeepSelectionOn(const ServerRecord* selected) {
  m_selectionMark = selected ? FindRecordRow(selected) : -1;
}

bool CServerManager::SortList() {
  if (!hooks.sortRows) return true;
  ServerRecord* selected = SelectedRecord();
  bool sorted = hooks.sortRows(m_rows);
  if (selected) KeepSelectionOn(selected);
  m_view.RowsReset();
  return sorted;
}
