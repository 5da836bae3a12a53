#include "mainwin/ui/MainDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "controls/HistoryComboBox.h"
#include "controls/SortListCtrl.h"
#include "controls/WebView.h"
#include "core/AddressDynamic.h"
#include "core/FilterTree.h"
#include "core/GameDefinitionMasters.h"
#include "core/LanSearch.h"
#include "core/LeagueSet.h"
#include "core/ServerListView.h"
#include "core/ServerPlayerTable.h"
#include "core/ServerTable.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "core/ui/FilterTreeView.h"
#include "core/ui/PingProgressDlg.h"
#include "core/ui/RulesListLeagues.h"
#include "core/ui/ServerListWidget.h"
#include "core/ui/ServerPlayerList.h"
#include "mainwin/HandlerSafePrompt.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/UnattendedQuitPrompt.h"
#include "mainwin/ui/EditKeyClaim.h"
#include "mainwin/ui/MainWebParts.h"
#include "mainwin/ui/ToolbarImages.h"
#include "platform/HandlerScope.h"
#include "platform/WindowSystem.h"
#include "platform/ui/QtClipboard.h"
#include "platform/ui/QtEventLoop.h"
#include "platform/ui/QtFileChooser.h"
#include "platform/ui/QtPrompt.h"
#include "platform/ui/TextCodec.h"
#include "players/WonIDDatabase.h"
#include "players/WonIDRelink.h"
#include "players/ui/TrackerWindows.h"
#include "rcon/ui/RconSection.h"
#include "rcon/ui/RconSheet.h"
#include "session/GameSession.h"
#include "session/ui/SessionUi.h"

namespace {

// Moving a record to a new address keeps its place in the shown list.
class ManagerRowView final : public ServerRowView {
 public:
  ManagerRowView(CServerManager& manager, ServerManagerView& view) : m_manager(manager), m_view(view) {}
  int FindRow(const ServerRecord* record) override { return m_manager.FindRecordRow(record); }
  void DeleteRow(int row) override { m_manager.RemoveRowOnly(row); }
  void RowChanged(int row) override { m_view.RowChanged(row); }

 private:
  CServerManager& m_manager;
  ServerManagerView& m_view;
};

}  // namespace

CMainDlg::CMainDlg(QWidget* parent) : CMainDlg(Options{}, parent) {}

CMainDlg::CMainDlg(Options options, QWidget* parent) : CTrayCompactDialog(parent), m_options(options) {
  setWindowTitle("Orvane");
  resize(1000, 650);
  m_loop = std::make_unique<QtEventLoop>();
  if (m_options.prompt) {
    m_prompt = m_options.prompt;
  } else {
    m_ownPrompt = std::make_unique<QtPrompt>(this);
    m_ownPrompt->SetNoticeSink([this](const QString& t) { statusBar()->showMessage(t, 5000); });
    m_prompt = m_ownPrompt.get();
  }
  m_safePrompt = std::make_unique<HandlerSafePrompt>(
      *m_prompt, [] { return HandlerScope::Active(); }, [this](std::function<void()> fn) { PostModal(std::move(fn)); });
  m_prompt = m_safePrompt.get();
  m_unattendedPrompt = std::make_unique<UnattendedQuitPrompt>(*m_prompt, [this] { return m_quitUnattended; });
  m_prompt = m_unattendedPrompt.get();
  if (m_options.files) {
    m_files = m_options.files;
  } else {
    m_ownFiles = std::make_unique<QtFileChooser>(this);
    m_files = m_ownFiles.get();
  }
  if (m_options.progress) {
    m_progress = m_options.progress;
  } else {
    m_ownProgress = std::make_unique<CLazyPingProgressDlg>(this);
    m_progress = m_ownProgress.get();
  }
  if (m_options.resolver) {
    m_resolver = m_options.resolver;
  } else {
    // Look-ups that were abandoned may still be running when the window goes:
    // the resolver they use lives for the program.
    static SystemResolver systemResolver;
    m_resolver = &systemResolver;
  }
  // main() makes the program-wide tables; a window made on its own (tests) brings its own.
  if (!g_serverTable) m_ownTables = std::make_unique<ProgramServerTables>();
  if (!g_serverPlayerTable) m_ownPlayerTable = std::make_unique<ProgramPlayerTable>();

  BuildLists();
  BuildMenus();
  auto* keys = new CEditKeyClaim(this);  // keys typed into an edit stay there
  // Delete or Enter on a ban, a player or a map means that row, never the
  // highlighted server: the rcon pages (the whole window in the rcon-only
  // view) keep the server list's edit keys out.
  keys->SetQuietArea([this](const QWidget* w) {
    if (w->window() != this) return false;
    if (InRconOnlyView()) return true;
    CRconSheet* sheet = m_rcon && m_rcon->SheetMade() ? m_rcon->Sheet() : nullptr;
    return sheet && (w == sheet || sheet->isAncestorOf(w));
  });
  BuildToolbar();
  for (int i = 0; i < 3; ++i) {
    m_status[i] = new QLabel(this);
    m_status[i]->setMinimumWidth(i == 0 ? 300 : 200);
    statusBar()->addWidget(m_status[i], i == 2 ? 1 : 0);
  }
  InitDialog();
}

CMainDlg::~CMainDlg() {
  // A link look-up still running is abandoned; only a resolver that goes
  // with the window (tests) is waited for.
  if (!MayAbandonLookups()) WaitForLinkLookup();
  Shutdown();
  m_rcon.reset();  // its IRC bot writes through the session's desktop connection
  m_ownTables.reset();
  m_ownPlayerTable.reset();
}

QAction* CMainDlg::Action(int id) const {
  auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

QString CMainDlg::StatusText(int part) const { return part >= 0 && part < 3 ? m_status[part]->text() : QString(); }

void CMainDlg::BuildMenus() {
  auto makeAction = [this](int id, const char* text) {
    QAction* a = new QAction(MenuText(text), this);
    connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
    m_actions[id] = a;
    return a;
  };
  for (const MenuDef& def : MainMenus()) {
    QMenu* menu = menuBar()->addMenu(def.title);
    if (!m_fileMenu) m_fileMenu = menu;
    std::vector<QMenu*> stack{menu};
    for (const MenuEntry& e : def.entries) {
      switch (e.kind) {
        case MenuEntry::Item: stack.back()->addAction(makeAction(e.id, e.text)); break;
        case MenuEntry::Separator: stack.back()->addSeparator(); break;
        case MenuEntry::PopupBegin: stack.push_back(stack.back()->addMenu(e.text)); break;
        case MenuEntry::PopupEnd: stack.pop_back(); break;
        case MenuEntry::Recent: m_recentAnchor = stack.back()->addSeparator(); break;
      }
    }
  }
  for (const Accelerator& acc : MainAccelerators()) {
    QAction* a = Action(acc.id);
    if (!a) {
      a = makeAction(acc.id, "");
      addAction(a);  // a key without a menu item (Ctrl+R)
    }
    a->setShortcut(QKeySequence(acc.keys));
    a->setShortcutContext(Qt::WindowShortcut);
  }
  for (int id : {32953, 32831, 32832, 32834, 32833, 32952, 32931, 32985, 32805}) {
    if (QAction* a = Action(id)) a->setCheckable(true);
  }
}

void CMainDlg::BuildToolbar() {
  m_toolbar = addToolBar("Toolbar");
  m_toolbar->setObjectName("toolbar152");
  // Image buttons: 26 of them fit beside each other at the default size.
  m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  m_toolbar->setIconSize(QSize(kToolbarImageSize, kToolbarImageSize));
  for (const ToolbarEntry& t : MainToolbar()) {
    if (t.id == 0) {
      m_toolbar->addSeparator();
      continue;
    }
    QAction* a = Action(t.id);
    if (!a) continue;
    a->setIcon(ToolbarImage(t.image));
    a->setIconVisibleInMenu(false);  // the menus stay text, as they always were
    m_toolbarImages[t.id] = t.image;
    // The tooltip words (also the button's text behind the chevron); the menu keeps its own text.
    a->setToolTip(TooltipText(t.id));
    a->setIconText(TooltipText(t.id));
    m_toolbar->addAction(a);
  }
}

void CMainDlg::BuildLists() {
  m_playerList = new CSortListCtrl(1, this);
  m_rulesList = new CSortListCtrl(1, this);
  m_rulesList->InsertColumn(0, "Rule");
  m_rulesList->InsertColumn(1, "Value");
  const char* playerColumns[] = {"name", "frags", "time"};
  for (int i = 0; i < 3; ++i) m_playerList->InsertColumn(i, playerColumns[i]);
  m_rulesLeagues = std::make_unique<CRulesListLeagues>(*m_rulesList);
  m_rulesList->SetRowMenuCallback(
      [](void* ctx, CSortListCtrl*, int row, void*, int x, int y) {
        static_cast<CMainDlg*>(ctx)->ShowRulesMenu(row, QPoint(x, y));
      },
      this);
}

void CMainDlg::Shutdown() {
  if (m_shutdownDone || !m_manager) return;
  m_shutdownDone = true;
  m_timer.stop();
  if (m_web) m_web->Close(!MayAbandonLookups());  // the HTTP handles go first
  if (m_rcon) m_rcon->Shutdown();  // page settings stored, an open session ended
  CloseBuddyWindow();  // its size is stored; the view bit stays for the next start
  // In the rcon-only view the placement was stored when the view was entered.
  if (!InRconOnlyView()) {
    if (!isMaximized()) {
      const QRect g = normalGeometry().isValid() ? normalGeometry() : geometry();
      m_settings->m_WindowPos_x = g.x();
      m_settings->m_WindowPos_y = g.y();
      m_settings->m_WindowPos_cx = g.width();
      m_settings->m_WindowPos_cy = g.height();
    }
    m_settings->m_isWindowMaximized = isMaximized() ? 1 : 0;
  }
  StoreViewsAtExit();
  m_serverList->SaveColumnWidths();
  m_leagues->StoreColumnWidths(*m_rulesLeagues);
  m_rulesList->SaveColumnWidths();
  m_playerList->SaveColumnWidths();
  // A settings file the start could not read was announced then; its refusal is not repeated.
  if (SaveResult leagues = m_leagues->Save(); !leagues.ok && !RefusedForUnreadFile(leagues))
    m_prompt->Message("The league settings could not be saved.\n\n" + leagues.error, "Error", PromptIcon::Error);
  if (m_serverList->GetSortColumn() >= 0) m_settings->m_SLlastSortColumn = m_serverList->StoredSortColumn();
  ReadFilterControls();
  if (m_session) m_session->ProgramExit();  // tools and anticheats set for the exit
  // Both go to the settings file: each is written once, a failure reported once.
  SaveResult saved = m_settings->Save();
  if (m_filterTree) {
    SaveResult filters = m_filterTree->Save();
    if (saved.ok) saved = std::move(filters);
  }
  if (!saved.ok && !RefusedForUnreadFile(saved))
    m_prompt->Message("The settings could not be saved.\n\n" + saved.error, "Error", PromptIcon::Error);
  // The program's own resolver lives for the program, so its look-ups are
  // simply abandoned; one handed in (tests) is not used after the window.
  if (!MayAbandonLookups() && m_masterResolver) m_masterResolver->Wait();
  m_serverList->Attach(nullptr);
  m_lanSearch.reset();
  g_serverTable->RemoveRemovalListener(m_detailsListener);
  m_manager.reset();  // saves the server list and clears the table
  m_serverList->DeleteAllItemsNoFlicker();
  m_filterTree.reset();
  g_settings = nullptr;
  m_rcon.reset();
  // The window lives on after its quit (hidden, until it is destroyed): it
  // keeps no pointer to the freed record, and its controls read none.
  m_settings = nullptr;
  m_ownedSettings.reset();
  if (g_serverPlayerTable) {
    g_serverPlayerTable->onLinksChanged = nullptr;
    g_serverPlayerTable->AttachDatabase(nullptr);  // its links go with the database
  }
  m_wonidDb.reset();  // saves the player database; reports a failure itself
}

void CMainDlg::paintEvent(QPaintEvent* event) {
  CTrayCompactDialog::paintEvent(event);
  if (m_painted) return;
  m_painted = true;
  QTimer::singleShot(0, this, [this] {
    if (m_rcon && !m_shutdownDone) m_rcon->Sheet();
  });
}

void CMainDlg::closeEvent(QCloseEvent* event) {
  if (m_modalDepth > 0 || QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
    // Never tear down inside a nested loop: close the menus and dialogs; the
    // outermost of them posts the close again once it has returned.
    event->ignore();
    m_quitRequested = true;
    CloseNestedLoops();
    return;
  }
  Shutdown();
  event->accept();
  // The program lives on while its window sits in the tray; it ends here.
  if (!QGuiApplication::quitOnLastWindowClosed()) QCoreApplication::quit();
}

void CMainDlg::RequestQuit() {
  m_quitRequested = true;
  CloseNestedLoops();
  PostClose();
}

void CMainDlg::RequestUnattendedQuit() {
  m_quitUnattended = true;
  RequestQuit();
}

// Context menus and modal dialogs end their loops, the topmost first.
// Bounded: one that refuses to close is asked again at the next tick.
void CMainDlg::CloseNestedLoops() {
  for (int i = 0; i < 32; ++i) {
    QWidget* w = QApplication::activePopupWidget();
    if (!w) w = QApplication::activeModalWidget();
    if (!w) return;
    if (auto* dlg = qobject_cast<QDialog*>(w)) {
      dlg->reject();
    } else {
      w->close();
    }
    if (QApplication::activePopupWidget() == w || QApplication::activeModalWidget() == w) return;
  }
}

// One close at a time from the event loop; no retry loop of its own.
void CMainDlg::PostClose() {
  if (m_closePosted || m_shutdownDone) return;
  m_closePosted = true;
  QTimer::singleShot(0, this, [this] {
    m_closePosted = false;
    close();
  });
}

void CMainDlg::EnterModal() { ++m_modalDepth; }

void CMainDlg::LeaveModal() {
  if (--m_modalDepth == 0 && m_quitRequested) PostClose();
}

void CMainDlg::OnTimer() {
  if (m_shutdownDone || !m_tick) return;
  if (m_quitRequested) {
    // A loop not ours refused to close so far: ask again at this pace.
    if (m_modalDepth == 0) PostClose();
    return;
  }
  const HandlerScope scope;  // dialogs asked for here are posted
  if (m_masterResolver) m_masterResolver->Apply();  // the master addresses once looked up
  m_tick->Run();
}

void CMainDlg::PostModal(std::function<void()> fn) {
  QMetaObject::invokeMethod(
      this,
      [this, fn = std::move(fn)] {
        if (m_shutdownDone || m_quitRequested) return;
        EnterModal();
        fn();
        LeaveModal();
      },
      Qt::QueuedConnection);
}

// --- ServerManagerView ---------------------------------------------------------

void CMainDlg::SetStatusText(int part, const std::string& text) {
  if (part >= 0 && part < 3 && m_status[part]) m_status[part]->setText(ToQString(text));
}

// The remembered selection never outlives its row (a removed record's memory
// may come back as a new record).
void CMainDlg::RowsReset() {
  m_serverList->RowsReset();
  if (m_manager) m_lastSelected = m_manager->SelectedRecord();
}
void CMainDlg::RowInserted(int row) { m_serverList->RowInserted(row); }
void CMainDlg::RowRemoved(int row) {
  m_serverList->RowRemoved(row);
  if (m_manager) m_lastSelected = m_manager->SelectedRecord();
}
void CMainDlg::RowChanged(int row) { m_serverList->RowChanged(row); }
void CMainDlg::ShowRow(int row) { m_serverList->ShowRow(row); }

void CMainDlg::RunStopCommand() { Stop(); }

void CMainDlg::Beep() { QApplication::beep(); }

PlayerListControl* CMainDlg::PlayersList() { return m_playerListLogic.get(); }

void CMainDlg::ShowRules(ServerRecord& record, const std::vector<RulePair>& pairs) {
  if (m_leagues) m_leagues->ShowColumns(*m_rulesLeagues, record.info.gameDir);
  m_rules = pairs;
  const int count = m_rulesList->GetItemCount();
  for (size_t i = 0; i < m_rules.size(); ++i) m_rulesList->InsertOrSetItem(&m_rules[i], static_cast<int>(i), count);
  m_rulesList->DeleteItemsFrom(static_cast<int>(m_rules.size()));
  m_rulesList->Resort();
}

void CMainDlg::RecentFilesChanged() { FillRecentMenu(); }

void CMainDlg::ShowRecordInRcon(const ServerRecord& record) {
  if (m_rcon) m_rcon->SetServer(record, false);
}

bool CMainDlg::IsRconPeer(const ServerRecord& record) const { return m_rcon && m_rcon->IsPeer(record); }

void CMainDlg::RconTick() {
  if (m_rcon) m_rcon->Tick();
}

void CMainDlg::FillRecentMenu() {
  for (QAction* a : m_recentActions) {
    m_fileMenu->removeAction(a);
    m_actions.erase(a->data().toInt());
    a->deleteLater();
  }
  m_recentActions.clear();
  if (!m_settings || !m_recentAnchor) return;
  for (int k = 0; k < 5; ++k) {
    const std::string& path = m_settings->m_LastFiles[k];
    if (path.empty()) continue;
    const int id = Cmd::Recent1 + k;
    QAction* a = new QAction(ToQString(path), this);
    a->setData(id);
    connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
    m_fileMenu->insertAction(m_recentAnchor, a);
    m_recentActions.push_back(a);
    m_actions[id] = a;
  }
}

// --- MainTickHost -------------------------------------------------------------------

void CMainDlg::ApplyCommandStates(const CommandStateTable& table) {
  for (const auto& [id, state] : table.All()) {
    QAction* a = Action(id);
    if (!a) continue;
    if (a->isEnabled() != state.enabled) a->setEnabled(state.enabled);
    if (a->isCheckable() && a->isChecked() != state.checked) a->setChecked(state.checked);
    if (state.text && a->text() != ToQString(*state.text)) a->setText(ToQString(*state.text));
    if (state.image && state.image != m_toolbarImages[id]) {
      m_toolbarImages[id] = *state.image;
      a->setIcon(ToolbarImage(*state.image));
    }
  }
  if (m_web) m_web->UpdateLinkActions([this](int id) { return Action(id); });
}

void CMainDlg::ApplyDynamicAddresses() {
  FinishLinkLookup();
  ManagerRowView rows(*m_manager, *this);
  m_dynamic->ApplyResults(*g_serverTable, &rows, [this] { m_manager->ResetSelectedSocket(true); });
}

void CMainDlg::RepaintServerList() { m_serverList->RedrawAll(); }

void CMainDlg::OnWonIDDatabaseChanged() {
  if (!m_wonidDb || !m_manager) return;
  RelinkServerPlayers(m_manager->Players(), *m_wonidDb);
  if (m_rcon) m_rcon->Session().PlayerTable().RelinkDatabaseEntries();
  ApplyCommandStates(m_wonidDb->UpdateMenu());
  m_manager->UpdatePlayerList(4, {});
  m_serverList->RedrawAll();
  m_playerList->RedrawAll();
  m_rulesList->RedrawAll();
}

bool CMainDlg::LanScanRunning() const { return m_lanSearch && m_lanSearch->Running(); }

void CMainDlg::LanSearchTick() {
  if (m_lanSearch && m_lanSearch->Tick()) RepaintServerList();
}

void CMainDlg::ShowAbout() {
  if (!m_manager || m_manager->GetState() != Ready || !m_web) return;
  if (m_options.showAbout)
    m_options.showAbout();
  else
    m_web->ShowAbout(this);
}

void CMainDlg::VersionCheckTick() {
  if (m_web) m_web->VersionCheckTick();
}

void CMainDlg::BannerTick() {
  if (m_web && m_manager) m_web->BannerTick(m_manager->GetState() == Ready);
}

void CMainDlg::SetBannerText(const std::string& text) {
  if (m_web) m_web->SetBannerText(text);
}

void CMainDlg::ReadFilterControls() {
  if (!m_settings || !m_gameCombo || !m_serverListLogic) return;
  FilterControls controls;
  controls.tree = m_filterTree.get();
  controls.modIndex = m_gameCombo->currentData().toInt();
  controls.mapText = m_mapCombo->EditText();
  m_serverListLogic->ReadFilterControls(controls);
  // A map name new to the history joins the combo's list too.
  const std::string& map = m_settings->m_f_maps;
  if (!map.empty() && m_mapCombo->FindExact(-1, map) < 0) m_mapCombo->AddItem(map);
}

// --- commands -----------------------------------------------------------------------

// The highlight moved to another server or to none. The list announces a
// refill's outcome once, after its rows are in place, so this runs once per
// change. With nothing highlighted the players and rules panes are empty too,
// and socket 0 stops asking for a server nobody looks at.
void CMainDlg::SelectionChanged() {
  if (!m_manager) return;
  const int row = m_serverList->HighlightedRow();
  ServerRecord* r = row >= 0 && row < m_manager->ShownRows() ? m_manager->Rows()[row] : nullptr;
  if (r == m_lastSelected) return;  // a refill kept the same server selected
  m_lastSelected = r;
  m_manager->SetSelectionMark(-1);
  UpdateTrayIcon(r);
  CQuerySocket* s0 = m_manager->Socket(0);
  if (s0 && r != s0->Record()) {
    const int old = s0->Record() ? m_manager->FindRecordRow(s0->Record()) : -1;
    m_manager->ResetSelectedSocket(true);
    if (old >= 0) RowChanged(old);
  }
  if (r) m_manager->SetSelectionMark(row);
  UpdateFavoriteTooltip();
  if (r && m_rcon) m_rcon->SetServer(*r, false);
  ClearServerDetails();
  m_detailsRecord = r;
  m_manager->SetState(m_manager->GetState());
}

void CMainDlg::ClearServerDetails() {
  m_detailsRecord = nullptr;
  m_playerListLogic->Clear();
  m_manager->UpdatePlayerList(0, {});
  m_rules.clear();
  m_rulesList->DeleteAllItemsNoFlicker();
}

void CMainDlg::Stop() {
  if (m_manager) RunStopWithSideSteps();
}
