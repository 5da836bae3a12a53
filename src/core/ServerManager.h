#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CommandState.h"
#include "core/MasterSocket.h"
#include "core/PingProgress.h"
#include "core/QuerySocket.h"
#include "core/ServerManagerState.h"
#include "core/ServerRecord.h"
#include "platform/NetworkInterfaces.h"

class CServerTable;
class CSettingsRecord;
class Clock;
class EventLoop;
class Prompt;
class FileChooser;
class QueryMessageLimiter;
class PlayerListControl;
class ServerPlayerTable;

// What the server manager asks of the main window. Every hook has a quiet
// default so tests and tools implement only what they look at.
class ServerManagerView {
 public:
  virtual ~ServerManagerView() = default;
  virtual void SetStatusText(int part, const std::string& text) {}
  // The shown list changed: all rows, one inserted, one removed, one to repaint.
  virtual void RowsReset() {}
  virtual void RowInserted(int row) {}
  virtual void RowRemoved(int row) {}
  virtual void RowChanged(int row) {}
  // Scroll to, select and focus a row (the find command, links).
  virtual void ShowRow(int row) {}
  // The main window's Stop command (ends a pass or fetch).
  virtual void RunStopCommand() {}
  virtual void Beep() {}
  virtual void UpdateTrayIcon(const ServerRecord&) {}
  virtual void ShowRecordInRcon(const ServerRecord&) {}
  // The players list belongs to the rcon server; plug-in versions known.
  virtual void SetPlayerListMarks(bool rconServer, bool adminMod, bool clanMod) {}
  virtual bool IsRconPeer(const ServerRecord&) const { return false; }
  virtual bool LanScanRunning() const { return false; }
  virtual void RecentFilesChanged() {}
  // The players list the end of a player update fills; null: none shown.
  virtual PlayerListControl* PlayersList() { return nullptr; }
  // The selected server's rules answer.
  virtual void ShowRules(ServerRecord&, const std::vector<RulePair>&) {}
  // Runs `fn` once the current tick or socket callback has returned: the ping
  // pass's dialog never starts inside one.
  virtual void PostModal(std::function<void()> fn) { fn(); }
};

// What the windows, tools and tests plug into the manager after it is made.
// Every hook may stay empty: the manager then does without it.
struct ServerManagerHooks {
  // Country look-up for master batches; returns -1 for none.
  std::function<int(uint32_t hostOrderIp)> countryOf;
  // Whether a master batch record passes the country switches.
  std::function<bool(int country)> countryAllowed;
  // The filters the master understands, from the settings.
  std::function<MasterFilters()> masterFilters;
  // Which records the shown list holds (filled in by the list view).
  std::function<bool(const ServerRecord&)> filter;
  // Sorts the rows in place with the list's current order; returns false
  // when the list has no sort column or key.
  std::function<bool(std::vector<ServerRecord*>&)> sortRows;
  // Sends every LAN scan datagram in place of the LAN socket (tests, tools).
  std::function<bool(const std::string& bytes, const Endpoint& to)> lanSend;
  // The machine's IPv4 interfaces: a LAN scan also goes to the broadcast
  // address of each that is up and can broadcast. Empty: the scan goes to
  // lanBroadcastAddr alone (tests and tools aim it at a loopback address).
  std::function<std::vector<NetInterface>()> lanInterfaces;
  // Mode 4's nickname-buddy test (image 0); the buddy list fills it in.
  std::function<bool(const std::string& name)> isNicknameBuddy;
  // Datagrams from the tracker endpoint at socket 0 go to the tracker client.
  std::function<void(std::string_view datagram, const Endpoint& from)> trackerReplies;
  // The manager is going: whatever still points at it (the list widget) lets go.
  std::function<void()> ending;
};

// A list file larger than this is not read.
inline constexpr size_t kServerListFileLimit = size_t(64) << 20;
// The list file a start loads when the settings name none: this name in the data folder.
inline constexpr const char* kDefaultServerListName = "orvslist1.cfg";
std::string DefaultServerListFile();

// The engine of the server browser: owns the query and master sockets, runs
// ping passes and master fetches, keeps the shown list in view order and the
// list file.
class CServerManager final : public QuerySocketOwner, public MasterSocketOwner {
 public:
  static constexpr int kSocketCount = 61;

  struct Services {
    EventLoop& loop;
    const Clock& clock;
    Prompt& prompt;
    ServerManagerView& view;
    PingProgressRunner& progress;
    CServerTable& table;
    // Binds every socket here (tests use 127.0.0.1); 0 = any address.
    uint32_t localAddr = 0;
    // Host names already resolved (the master hosts), without blocking.
    std::function<std::optional<uint32_t>(const std::string&)> resolve;
    // Where LAN answers collect; null: g_lanServerTable.
    CServerTable* lanTable = nullptr;
    // The selected server's players; null: g_serverPlayerTable, else one of its own.
    ServerPlayerTable* players = nullptr;
    // The buddy list's hooks around every players answer; null: none.
    QueryBuddyHooks* buddies = nullptr;
  };

  CServerManager(Services services, CSettingsRecord& settings, std::string version = {});
  ~CServerManager() override;
  CServerManager(const CServerManager&) = delete;
  CServerManager& operator=(const CServerManager&) = delete;

  ServerManagerHooks hooks;

  // --- state and status bar
  ServerManagerState GetState() const override { return m_state; }
  void SetState(ServerManagerState state) override;
  static std::string StateText(ServerManagerState state, bool lanScan, int pings, int timeouts,
                               const std::string& runningGame = {});
  std::string SocketZeroText() const;
  void SetRunningGameName(std::string name) { m_runningGame = std::move(name); }

  // --- ping pass and selected-server poll
  // When ready: starts a pass. During one: the pass's tick.
  ServerManagerState PingServers(bool shownOnly, const std::optional<std::string>& searchText);
  void PollSelectedServer();
  void OnQueryFinished(ServerRecord& record, int socketIndex, bool isSelected) override;
  ServerRecord* NextServerToQuery(ServerRecord* last);
  int PingsDone() const { return m_pingsDone; }
  int Timeouts() const { return m_timeouts; }
  int WorkingSlots() const { return m_workingSlots; }
  // Sockets 1.. that may run list queries: "PortAnz", never more than exist.
  int PortLimit() const;

  // --- master fetch
  int FetchServerList();
  void ParseMasterReply(const uint8_t* records, size_t byteCount) override;
  int ReceivedCount() const override { return m_received; }
  CMasterSocket& Master() { return *m_master; }
  // The tick's master step (states GettingList and StoppingList).
  void CheckMasterTimeouts() { m_master->CheckTimeouts(); }

  // The table the manager's rows point into.
  CServerTable& Table() { return m_table; }

  // --- the shown list, in view order
  const std::vector<ServerRecord*>& Rows() const { return m_rows; }
  int ShownRows() const { return static_cast<int>(m_rows.size()); }
  int SelectionMark() const { return m_selectionMark; }
  void SetSelectionMark(int row) { m_selectionMark = row; }
  ServerRecord* SelectedRecord() const;
  ServerRecord* AddServer(const std::string& addressText, int32_t port, uint32_t ip, bool insertRow,
                          int* rowOut = nullptr);
  int InsertServerRow(ServerRecord* record, int position);
  int FindServerRow(uint32_t ip, int32_t port, ServerRecord** recordOut = nullptr) const;
  int FindRecordRow(const ServerRecord* record) const;
  void DeleteServerRow(int row);
  // Takes a row out of the list; its record stays in the table.
  void RemoveRowOnly(int row);
  // The single removal path: detaches every holder, then destroys the record.
  void RemoveServer(ServerRecord* record);
  void ClearServerList(bool keepFavorites);
  void ToggleFavorite(int row);
  bool TakeRepaintFlag() {
    bool r = m_repaint;
    m_repaint = false;
    return r;
  }

  // --- filters and order of the shown list (the hooks' filter and sortRows)
  // Rebuilds the shown list from the table through the filter.
  void ApplyFilters(int mode);
  bool SortList();

  // Back to normal process priority (a game may have lowered it).
  void RestoreNormalPriority();

  // --- menu and toolbar
  void UpdateMenuAndToolbar(CommandStateTable& table, int trackerState = 0, bool topmost = false,
                            bool topmostAllowed = true) const;

  // --- list file and recent files
  bool SaveServerList(const std::string& path, bool skipQuestion);
  // A missing file is reported unless `quietWhenMissing` (the first start).
  bool LoadServerList(const std::string& path, bool quietWhenMissing = false);
  void AddRecentFile(const std::string& path);
  const std::string& CurrentListFile() const;
  uint32_t saveOmissionBits = 0;
  bool SaveAllowed() const { return m_saveAllowed; }
  // The File-menu commands of the list.
  void CommandLoadList(FileChooser& files);
  void CommandSaveListAs(FileChooser& files);
  void CommandNewList(FileChooser& files);
  void CommandSaveWithoutPasswords(FileChooser& files, std::optional<uint32_t> omissionBits);
  void CommandOpenRecent(int index);
  // Every server of the table in the game's favourites format (one atomic save).
  bool ExportFavorites(FileChooser& files);

  // --- buddy tracker user ("buddyt_id", "buddyt_pw" of orv.ini)
  int trackerUserId = 0;
  std::string trackerPassword;

  // --- find
  int findPosition = 0;
  std::string findText;
  void FindNextServer(const std::string& text, bool caseSensitive, bool byName);

  // --- LAN search (ServerManagerLan.cpp)
  CQuerySocket* LanSocket() const { return m_lanSocket.get(); }
  bool CreateLanSocket();
  void DeleteLanSocket();
  int StartLanScan();
  void MergeLanServers();
  // Where scans go: the broadcast address (tests and tools: a loopback one).
  uint32_t lanBroadcastAddr = 0xFFFFFFFF;

  // --- sockets
  CQuerySocket* Socket(int index) { return index >= 0 && index < static_cast<int>(m_sockets.size()) ? m_sockets[index].get() : nullptr; }
  int SocketCount() const { return static_cast<int>(m_sockets.size()); }
  QueryOptions& Options() { return m_options; }
  CSettingsRecord& Settings() { return m_settings; }
  void ResetSelectedSocket(bool restore);
  bool QuitRequested() const { return m_quitRequested; }

  // --- server player list (ServerManagerPlayers.cpp)
  // Mode 0 empties the table, 1 opens an update, 2 a players-answer row, 3 a
  // plug-in row, 4 ends the update and fills the players list.
  void UpdatePlayerList(int mode, const PlayerListTexts& row) override;
  ServerPlayerTable& Players() { return *m_players; }
  uint32_t PlayerRowState(int row) const { return row >= 0 && row < kPlayerRows ? m_playerStates[row] : 0; }

  // QuerySocketOwner
  void ShowRules(ServerRecord& record, const std::vector<RulePair>& pairs) override { m_view.ShowRules(record, pairs); }
  void OnSocketFailure() override { m_quitRequested = true; }
  void OnTrackerReply(std::string_view datagram, const Endpoint& from) override {
    if (hooks.trackerReplies) hooks.trackerReplies(datagram, from);
  }

 private:
  // The ping pass: its start (which runs the progress dialog) and its tick.
  ServerManagerState StartPass(bool shownOnly, const std::optional<std::string>& searchText);
  void PassTick();
  void FollowProgressDialog();
  bool RefillOrphanedSlots();
  void RetireTimedOutSlots();
  bool PassRunning() const;
  // Still handing out servers (not yet waiting for the last answers).
  bool PassFeeding() const;
  void EndPass();
  ServerRecord* TakeNextRecord();
  void StartListQueryOn(CQuerySocket& socket, ServerRecord* record);
  void RetireSlot(int index, bool& stop);
  void FinishSelectedPoll(ServerRecord& record);
  void OnRecordLeaving(ServerRecord& record);
  // Empties the shown list and the table but for the records `keep` names,
  // which come back as rows in the list's order.
  void KeepOnly(const std::function<bool(const ServerRecord&)>& keep);
  void FollowRowsFrom(int row, int delta);
  // After the rows were rebuilt: the mark on that record's new row, or none.
  void KeepSelectionOn(const ServerRecord* selected);
  bool ConfirmOverwriteOfUnreadFile(const std::string& path);

  EventLoop& m_loop;
  const Clock& m_clock;
  Prompt& m_prompt;
  ServerManagerView& m_view;
  PingProgressRunner& m_progressRunner;
  CServerTable& m_table;
  CSettingsRecord& m_settings;
  std::string m_version;
  std::string m_runningGame;

  ServerManagerState m_state = Ready;
  QueryOptions m_options;
  std::unique_ptr<QueryMessageLimiter> m_limiter;
  std::unique_ptr<QuerySocketContext> m_context;
  std::vector<std::unique_ptr<CQuerySocket>> m_sockets;
  std::unique_ptr<CMasterSocket> m_master;
  int m_removalListener = -1;
  bool m_quitRequested = false;

  std::vector<ServerRecord*> m_rows;
  int m_selectionMark = -1;
  bool m_repaint = false;

  // The current pass.
  std::optional<std::string> m_searchText;
  PingProgress* m_progress = nullptr;
  int m_pingsDone = 0;
  int m_timeouts = 0;
  int m_workingSlots = 0;
  int m_shownCursor = 0;
  int m_passCursor = -1;
  std::vector<int> m_orphanedSlots;

  int m_received = 0;
  int m_previousPlayers = -1;
  int64_t m_lastPoll = 0;

  // LAN search.
  CServerTable* m_lanTable = nullptr;
  uint32_t m_localAddr = 0;
  std::unique_ptr<QuerySocketOwner> m_lanOwner;
  std::unique_ptr<CQuerySocket> m_lanSocket;
  void EmptyLanTable();

  // Server player list.
  static constexpr int kPlayerRows = 100;
  void UpdatePlayerRow(int mode, const PlayerListTexts& row);
  void FillPlayersList();
  ServerPlayerTable* m_players = nullptr;
  std::unique_ptr<ServerPlayerTable> m_ownPlayers;
  uint32_t m_playerStates[kPlayerRows] = {};

  bool m_saveAllowed = true;
  std::string m_unreadFile;  // a list file that failed to load (or only partly)
  bool m_unreadFilePartly = false;  // some of its servers were read
};
