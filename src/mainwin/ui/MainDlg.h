#pragma once
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/ServerManager.h"
#include "mainwin/MainTick.h"
#include "mainwin/TrayIconPlan.h"
#include "mainwin/ui/TrayCompactDialog.h"
#include "platform/FileChooser.h"
#include "platform/Resolver.h"
#include "platform/ui/QtUrlOpener.h"

class QAction;
class CHistoryComboBox;
class QComboBox;
class QMenu;
class QToolBar;
class CFilterTree;
class CFilterTreeView;
class CSortListCtrl;
class CServerListView;
class CServerListWidget;
class CSettingsRecord;
class QtEventLoop;
class QtPrompt;
class MasterHostResolver;
class ProgramServerTables;
class ProgramPlayerTable;
class CServerPlayerList;
class CRulesListLeagues;
class CLeagueSet;
class DynamicAddressResolver;
class CRconSection;
class HandlerSafePrompt;
class UnattendedQuitPrompt;
class CWonIDDatabase;
class Clipboard;
class CLanSearch;
class CMainWebParts;
class HttpClient;
class CGameSession;
class CSessionUi;
class ProcessSpawner;
class WindowSystem;
class CBuddyListDlg;
class BuddyTrackerLink;
class Clock;
struct MainLayout;
class CBuddyTrackerClient;
class CTrackerWindows;

// A menu entry's text without its "\tKEY" part (Qt shows the key from the shortcut).
QString MenuText(const char* text);

// The main window of orv: owns the server manager (and through it the
// settings), the lists, the filter panel, menus, toolbar and status bar, and
// drives everything over time from its 100-ms tick.
class CMainDlg : public CTrayCompactDialog, public ServerManagerView, public MainTickHost {
  Q_OBJECT
 public:
  struct Options {
    Prompt* prompt = nullptr;          // null: message boxes
    FileChooser* files = nullptr;      // null: file dialogs
    PingProgressRunner* progress = nullptr;  // null: the ping-progress dialog
    Resolver* resolver = nullptr;      // null: the system's
    UrlOpener* urlOpener = nullptr;    // null: the desktop's (xdg-open)
    HttpClient* http = nullptr;        // null: libcurl
    std::function<void()> showAbout;   // null: the About window (tests record it)
    std::function<bool(int)> showOptions;  // null: the options window on that start page
    // The resolver lives for the program (the system's always does): look-ups
    // still running when the window goes are abandoned, never waited for.
    bool resolverOutlivesWindow = false;
    uint32_t localAddr = 0;            // sockets bind here (tests: 127.0.0.1)
    uint32_t lanBroadcastAddr = 0xFFFFFFFF;  // LAN scans go here (tests: a loopback address), and
                                             // with this default to each local network's broadcast
    bool startTimer = true;
    ProcessSpawner* processes = nullptr;  // null: the system's (games and tools start for real)
    TrayIconSeam* tray = nullptr;        // null: the desktop's tray
    const Clock* panelClock = nullptr;   // null: the system's (the filter panel's timing)
  };
  explicit CMainDlg(QWidget* parent = nullptr);
  explicit CMainDlg(Options options, QWidget* parent = nullptr);
  ~CMainDlg() override;

  CServerManager* Manager() const { return m_manager.get(); }
  CSettingsRecord* Settings() const { return m_settings; }
  CMainTick* Tick() const { return m_tick.get(); }
  CWonIDDatabase* WonIDDatabase() const { return m_wonidDb.get(); }
  CLanSearch* LanSearch() const { return m_lanSearch.get(); }
  CLeagueSet* Leagues() const { return m_leagues.get(); }
  CServerListWidget* ServerList() const { return m_serverList; }
  CSortListCtrl* PlayerList() const { return m_playerList; }
  CSortListCtrl* RulesList() const { return m_rulesList; }
  CRconSection* Rcon() const { return m_rcon.get(); }
  CGameSession* Session() const { return m_session.get(); }
  CSessionUi* SessionUi() const { return m_sessionUi.get(); }
  // Links, help and web pages open through OpenUrl with this.
  UrlOpener& Urls() { return m_options.urlOpener ? *m_options.urlOpener : m_desktopUrls; }
  QAction* Action(int id) const;
  QString StatusText(int part) const;
  // Runs a menu or toolbar command by id.
  void RunCommand(int id);
  // After the player database changed: relinks the player list (auto-add
  // included), updates the database menu and repaints.
  void OnWonIDDatabaseChanged();
  // Quit requested (also from inside a modal dialog): teardown happens in
  // the outermost loop.
  void RequestQuit();
  // The same with nobody to answer (a signal, a logout): no box waits, every
  // question takes the answer Esc gives, reports go to standard error.
  void RequestUnattendedQuit();
  bool ShutdownDone() const { return m_shutdownDone; }

  // ServerManagerView
  void SetStatusText(int part, const std::string& text) override;
  void RowsReset() override;
  void RowInserted(int row) override;
  void RowRemoved(int row) override;
  void RowChanged(int row) override;
  void ShowRow(int row) override;
  void RunStopCommand() override;
  bool LanScanRunning() const override;
  void Beep() override;
  void RecentFilesChanged() override;
  PlayerListControl* PlayersList() override;
  void ShowRules(ServerRecord& record, const std::vector<RulePair>& pairs) override;
  void ShowRecordInRcon(const ServerRecord& record) override;
  bool IsRconPeer(const ServerRecord& record) const override;

  // MainTickHost
  void LayOutForView() override;
  void DestroyMainWindow() override { RequestQuit(); }
  bool QuitRequested() const override { return m_quitRequested; }
  void ApplyCommandStates(const CommandStateTable& table) override;
  void BringToFront() override;
  bool OpenServerLink(const std::string& address, const std::string& password) override;
  void ApplyDynamicAddresses() override;
  void LanSearchTick() override;
  void RepaintServerList() override;
  void ShowAbout() override;
  void ReadFilterControls() override;
  bool RconSheetExists() const override { return m_rcon != nullptr; }
  void ShowRconSection() override;
  void RconTick() override;
  void VersionCheckTick() override;
  void BannerTick() override;
  bool BuddyWindowOpen() const override;
  void RefillBuddyWindow() override;

  // The buddy window (MainDlgBuddies.cpp): open while bit 0x80 of "view" is set.
  CBuddyListDlg* BuddyWindow() const;
  void ApplyBuddyView();
  void OnBuddyListClosed();
  // "Add Player to Buddylist": a new nickname buddy with this first nickname.
  void AddPlayerToBuddyList(const std::string& name);
  BuddyTrackerLink& TrackerLink();
  // The buddy tracker client and its windows (MainDlgTracker.cpp).
  CBuddyTrackerClient* Tracker() const { return m_tracker.get(); }
  CTrackerWindows* TrackerWindows() const { return m_trackerWindows.get(); }
  void BuddyTrackerTick() override;
  int TrackerState() const override;
  bool TrackerEnabled() const override;
  void OpenTrackerUserDialog() override;
  void CreateTrackerUser() override;
  void RequestBuddyDetails(int32_t userId);

  // The version check, notice, banner, links and About.
  CMainWebParts* Web() const { return m_web.get(); }
  // The banner view's text: an address navigates, "r" reloads, "" stops.
  void SetBannerText(const std::string& text);
  // The players list's columns 3-10 shown or taken away (widths kept).
  void ShowPlayerExtraColumns(bool on);
  // The game session's tick steps (MainDlgSession.cpp).
  void RunStartTools() override;
  void StartAnticheatClients() override;
  // The options window on a start page (MainDlgOptions.cpp); true on OK.
  bool ShowOptions(int startPage);
  void OpenOptions(int startPage) override;
  bool WaitingForTool() const override;
  void PollWaitedTool() override;
  void RunningGameTick() override;
  void LeftGameTick() override;
  void StartGameOnFreeSlot() override;
  bool WaitedServerGone() const override;
  void StopFreeSlotWait() override;

  // The tray icon (MainDlgTray.cpp).
  void UpdateTrayIcon(const ServerRecord* record);
  void UpdateTrayIcon(const ServerRecord& record) override { UpdateTrayIcon(&record); }
  const TrayIconPlan& TrayPlan() const;

  // Views, layout and filter panel (MainDlgViews.cpp).
  // 0 lays out again, 1 "View all", 2 toggles the rcon-only view, another
  // value toggles that bit of "view".
  void SetViewMode(int mode);
  // Creates or takes away the rcon section, by the rcon bits of the word as it is.
  void EmbedRconSheet();
  void LayoutControls();
  void ToggleFilterPanel();
  // The tick's step: the cursor (global) resting on or leaving the panel.
  void AutoShowFilterPanel(const QPoint& globalPos);
  void OnViewFiltersAlways();
  // Off while the free-slot wait runs.
  void SetFilterControlsEnabled(bool enabled);
  bool FilterPanelShown() const;
  bool InRconOnlyView() const;
  const MainLayout& CurrentLayout() const;
  QWidget* ClientArea() const;
  QWidget* FiltersAlwaysBox() const;
  void FilterPanelAutoShow() override;
  bool Topmost() const override { return AlwaysOnTop(); }
  bool TopmostAllowed() const override { return CompactMode(); }

 protected:
  void OnTrayEntered() override;
  void OnTrayLeft() override;

 public:

  // ServerManagerView and MainTickHost: runs `fn` from the event loop once
  // the current handler (tick, socket callback) has returned. The one way
  // dialogs and boxes are started from the tick or a socket callback.
  void PostModal(std::function<void()> fn) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // The first picture is on the screen: what it did not need is made now.
  void paintEvent(QPaintEvent* event) override;

 private:
  void CloseNestedLoops();
  void PostClose();
  // Around every nested loop the window starts (dialog, box, context menu).
  void EnterModal();
  void LeaveModal();
  void BuildMenus();
  void BuildToolbar();
  void BuildLists();
  void InitDialog();
  // InitDialog's steps, in its order (MainDlgStartup.cpp).
  int StoreVersionMark();
  void LoadSettings();
  void CreateServerList();
  void CreateServerManager(bool firstOfVersion);
  void InstallManagerHooks();
  void BuildFilterControls();
  void CreateRconSection();
  void CreateWebParts();
  void FinishLists();
  void RestoreWindowPlacement();
  void CreatePlayerDatabase();
  void StartTick(int versionChange);
  void Shutdown();
  void OnTimer();
  void Stop();
  void AddServerCommand();
  void ShowServerMenu(int row, const QPoint& globalPos);
  void ShowRulesMenu(int row, const QPoint& globalPos);
  void CopyToClipboard(const std::string& text);
  void SelectionChanged();
  void ClearServerDetails();
  void FillRecentMenu();
  void SelectRecordRow(ServerRecord* record);
  struct LinkLookup;
  void StartLinkLookup(const std::string& address, const std::string& password);
  void FinishLinkLookup();
  void WaitForLinkLookup();
  bool MayAbandonLookups() const { return !m_options.resolver || m_options.resolverOutlivesWindow; }
  void AddLinkedServer(const std::string& address, uint32_t ip, int port, const std::string& password,
                       const std::string& hostText);
  void ApplyFilterCommand();
  void CreateSession();
  void RefillGameCombo();
  void RunSessionCommand(int id);
  // Commands of MainDlgCommands.cpp.
  void SetParametersCommand();
  void SettingsCommand();
  void UpdateFavoriteTooltip();
  void RunStopWithSideSteps();
  void CloseBuddyWindow();
  void BuddySearchCommand();
  // Views (MainDlgViews.cpp).
  struct ViewState;
  QWidget* CreateFilterGroup();
  void FinishFilterGroup();
  void BuildClientArea(QWidget* banner);
  // The tray seam, the program icon and the first tray icon (MainDlgTray.cpp).
  void SetUpTray();
  void ShowPanesForView();
  void UpdateMinimumSize();
  bool RunViewCommand(int id);
  void StoreViewsAtExit();
  void CreateTracker();
  void ApplyTrackerEndpoint();
  bool RunTrackerCommand(int id);

  Options m_options;
  std::unique_ptr<QtEventLoop> m_loop;
  std::unique_ptr<QtPrompt> m_ownPrompt;
  std::unique_ptr<HandlerSafePrompt> m_safePrompt;
  std::unique_ptr<UnattendedQuitPrompt> m_unattendedPrompt;
  std::unique_ptr<FileChooser> m_ownFiles;
  std::unique_ptr<PingProgressRunner> m_ownProgress;
  std::unique_ptr<Resolver> m_ownResolver;
  Prompt* m_prompt = nullptr;
  QtUrlOpener m_desktopUrls;
  FileChooser* m_files = nullptr;
  PingProgressRunner* m_progress = nullptr;
  Resolver* m_resolver = nullptr;

  std::unique_ptr<ProgramServerTables> m_ownTables;
  std::unique_ptr<ProgramPlayerTable> m_ownPlayerTable;
  std::unique_ptr<CServerPlayerList> m_playerListLogic;
  std::unique_ptr<CRulesListLeagues> m_rulesLeagues;
  std::unique_ptr<CLeagueSet> m_leagues;
  std::unique_ptr<CFilterTree> m_filterTree;
  std::unique_ptr<CSettingsRecord> m_ownedSettings;
  std::unique_ptr<CServerManager> m_manager;
  CSettingsRecord* m_settings = nullptr;
  std::unique_ptr<CMainTick> m_tick;
  std::unique_ptr<CLanSearch> m_lanSearch;
  std::unique_ptr<MasterHostResolver> m_masterResolver;
  std::unique_ptr<DynamicAddressResolver> m_dynamic;
  std::shared_ptr<LinkLookup> m_linkLookup;  // shared with its worker
  // Host-name links waiting for the running look-up (address, password).
  std::deque<std::pair<std::string, std::string>> m_waitingLinks;
  static constexpr size_t kMaxWaitingLinks = 64;
  std::unique_ptr<CRconSection> m_rcon;
  std::unique_ptr<CMainWebParts> m_web;

  QTimer m_timer;
  std::map<int, QAction*> m_actions;
  QMenu* m_fileMenu = nullptr;
  QAction* m_recentAnchor = nullptr;
  std::vector<QAction*> m_recentActions;
  QToolBar* m_toolbar = nullptr;
  std::map<int, int> m_toolbarImages;  // command id -> image its button shows
  QLabel* m_status[3] = {};
  std::unique_ptr<CServerListView> m_serverListLogic;
  CServerListWidget* m_serverList = nullptr;
  ServerRecord* m_lastSelected = nullptr;
  // The server whose players and rules are on screen; null when none.
  const ServerRecord* m_detailsRecord = nullptr;
  int m_detailsListener = -1;
  CSortListCtrl* m_playerList = nullptr;
  CSortListCtrl* m_rulesList = nullptr;
  CFilterTreeView* m_filterView = nullptr;
  QComboBox* m_gameCombo = nullptr;
  CHistoryComboBox* m_mapCombo = nullptr;

  // Rows of the rules list (the list points into these).
  std::vector<RulePair> m_rules;
  std::string m_ruleName, m_ruleValue, m_allRules;

  // The player database: created at initialisation, deleted (and so saved) last.
  std::unique_ptr<Clipboard> m_clipboard;
  std::unique_ptr<CWonIDDatabase> m_wonidDb;

  bool m_shutdownDone = false;
  bool m_painted = false;
  int m_modalDepth = 0;
  bool m_quitRequested = false;
  bool m_quitUnattended = false;
  bool m_closePosted = false;

  // The game session: last, so it goes first (it uses the manager and settings).
  std::unique_ptr<WindowSystem> m_windowSystem;
  std::unique_ptr<CSessionUi> m_sessionUi;
  std::unique_ptr<CGameSession> m_session;

  // The buddy window while it is open, and what it asks of the tracker.
  QPointer<CBuddyListDlg> m_buddyWindow;
  std::unique_ptr<BuddyTrackerLink> m_trackerLink;
  std::shared_ptr<ViewState> m_views;
  // What the tray shows; updates wait until the tray is set up.
  bool m_trayReady = false;
  TrayIconPlan m_trayPlan;
  QIcon m_programIcon;
  std::unique_ptr<CBuddyTrackerClient> m_tracker;
  std::unique_ptr<CTrackerWindows> m_trackerWindows;
  struct TrackerLookup;
  std::shared_ptr<TrackerLookup> m_trackerLookup;  // shared with its worker
};
