// The main window's start-up: the settings, the lists, the server manager
// and what hangs on it, the filter group, the rcon section, the web parts,
// the player database and the tick, made and wired in this order.
#include "mainwin/ui/MainDlg.h"

#include <QComboBox>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "controls/HistoryComboBox.h"
#include "controls/SortListCtrl.h"
#include "controls/WebView.h"
#include "core/AddressDynamic.h"
#include "core/FilterTree.h"
#include "core/GameDefinition.h"
#include "core/GameDefinitionMasters.h"
#include "core/IpCountryTree.h"
#include "core/LanSearch.h"
#include "core/LeagueSet.h"
#include "core/ServerListView.h"
#include "core/ServerPlayerTable.h"
#include "core/ServerTable.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "core/VersionText.h"
#include "core/ui/FilterTreeView.h"
#include "core/ui/RulesListLeagues.h"
#include "core/ui/ServerListWidget.h"
#include "core/ui/ServerPlayerList.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/ui/MainListPainting.h"
#include "mainwin/ui/MainPlayerMenu.h"
#include "mainwin/ui/MainWebParts.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/HttpClient.h"
#include "platform/ui/QtClipboard.h"
#include "platform/ui/QtEventLoop.h"
#include "platform/ui/TextCodec.h"
#include "players/BuddyList.h"
#include "players/WonIDDatabase.h"
#include "players/ui/PlayerListIcons.h"
#include "players/ui/WonIDEditorDlg.h"
#include "rcon/ui/RconAdminPages.h"
#include "rcon/ui/RconSection.h"
#include "rcon/ui/RconSheet.h"
#include "session/ui/SessionUi.h"

namespace {

// The server list's status images: answered, timed out, new, being asked,
// (unused), a buddy plays there, then the same again for sticky rows, which
// carry a small bar on the left.
std::vector<QIcon> ServerListIcons() {
  const QColor colours[8] = {QColor(0x2E, 0xA0, 0x43), QColor(0xC8, 0x32, 0x32), QColor(0xA0, 0xA0, 0xA0),
                             QColor(0xE6, 0xB4, 0x1E), QColor(0xA0, 0xA0, 0xA0), QColor(0x32, 0x6E, 0xDC),
                             QColor(0xA0, 0xA0, 0xA0), QColor(0xA0, 0xA0, 0xA0)};
  std::vector<QIcon> icons;
  for (int sticky = 0; sticky < 2; ++sticky) {
    for (const QColor& c : colours) {
      QPixmap pm(16, 16);
      pm.fill(Qt::transparent);
      QPainter p(&pm);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(c.darker(140));
      p.setBrush(c);
      p.drawEllipse(QRectF(4.5, 4.5, 8, 8));
      if (sticky) p.fillRect(QRect(0, 2, 2, 12), QColor(0x40, 0x40, 0x40));
      icons.emplace_back(pm);
    }
  }
  return icons;
}

}  // namespace

void CMainDlg::InitDialog() {
  const int versionChange = StoreVersionMark();
  LoadSettings();
  CreateServerList();
  CreateServerManager(versionChange != 0);
  BuildFilterControls();
  CreateRconSection();
  CreateWebParts();
  FinishLists();
  if (versionChange != 0) {  // a new version starts with the default identity queries
    m_settings->m_getwonids = 0;
    m_settings->m_getPelluxWonids = 1;
  }
  FillRecentMenu();
  RestoreWindowPlacement();
  CreatePlayerDatabase();
  StartTick(versionChange);
}

// The version mark: a first start or a new version shows the start-up questions.
// Returns 0 for the same version, else how far it changed (1 build ... 4 major).
int CMainDlg::StoreVersionMark() {
  const uint32_t stored = static_cast<uint32_t>(ReadSettingInt("ORV_Version", 0));
  WriteSettingInt("ORV_Version", static_cast<int>(kVersionMark), 1);
  int versionChange = 0;
  if (stored != kVersionMark) {
    versionChange = 1;
    if ((stored & 0xFF) != (kVersionMark & 0xFF)) versionChange = 2;
    if ((stored & 0xFF00) != (kVersionMark & 0xFF00)) versionChange = 3;
    if ((stored & 0xFF0000) != (kVersionMark & 0xFF0000)) versionChange = 4;
  }
  return versionChange;
}

// The settings, the filters, the country tree, the master addresses and the leagues.
void CMainDlg::LoadSettings() {
  m_filterTree = std::make_unique<CFilterTree>();
  m_ownedSettings = std::make_unique<CSettingsRecord>(m_resolver);
  if (g_buddyList) AttachBuddyList(*m_ownedSettings, *g_buddyList);
  m_ownedSettings->Load(m_prompt);
  if (g_buddyList) LoadBuddyListFromSettings(*m_ownedSettings, *g_buddyList);
  m_settings = m_ownedSettings.get();
  g_settings = m_settings;
  if (g_ipCountryTree.Count() == 0) g_ipCountryTree.Build();
  m_masterResolver = std::make_unique<MasterHostResolver>(GameDefinitions(), *m_resolver);
  m_leagues = std::make_unique<CLeagueSet>();
  m_leagues->Load(m_settings->m_installFolder + "/leagues", m_settings->m_modTable);
  m_rulesLeagues->SetLeagues(m_leagues.get());
}

void CMainDlg::CreateServerList() {
  m_serverListLogic = std::make_unique<CServerListView>(*m_settings, g_ipCountryTree, nullptr);
  m_serverList = new CServerListWidget(*m_serverListLogic, this);
  m_serverList->SetSingleSelection(true);
  m_serverList->SetImageList(ServerListIcons());
  m_serverList->SetRowMenuCallback(
      [](void* ctx, CSortListCtrl*, int row, void*, int x, int y) {
        static_cast<CMainDlg*>(ctx)->ShowServerMenu(row, QPoint(x, y));
      },
      this);
  connect(m_serverList, &QTreeView::doubleClicked, this, [this] { RunCommand(Cmd::StartGame); });
}

// The server manager and what hangs on it: the players list, the LAN search,
// the game session, the tracker, the master filters; then the list file.
void CMainDlg::CreateServerManager(bool firstOfVersion) {
  // A list the settings name and that is gone is worth a word; no list yet is not.
  const bool listNamed = !m_settings->m_LastFiles[0].empty();
  CServerManager::Services services{*m_loop,        SystemClock::Instance(), *m_prompt, *this, *m_progress,
                                    *g_serverTable, m_options.localAddr,     {}};
  services.buddies = g_buddyList;
  m_manager = std::make_unique<CServerManager>(services, *m_settings, kVersionText);
  m_manager->lanBroadcastAddr = m_options.lanBroadcastAddr;
  // Each local network's own broadcast address too, unless the scans are aimed elsewhere (tests).
  if (m_options.lanBroadcastAddr == 0xFFFFFFFF) m_manager->hooks.lanInterfaces = ListIPv4Interfaces;
  m_playerListLogic = std::make_unique<CServerPlayerList>(*m_playerList, m_manager->Players(), PlayerListIcons());
  m_playerListLogic->ShowIdentityColumns(m_settings->m_getwonids != 0 || m_settings->m_getPelluxWonids != 0);
  AttachMainListPainting(*this);
  // The players and rules on screen belong to one server: they go with it
  // ("Delete entire list", a new fetch, a deleted row).
  m_detailsListener = g_serverTable->AddRemovalListener([this](ServerRecord& r) {
    if (&r == m_detailsRecord) ClearServerDetails();
  });
  m_lanSearch = std::make_unique<CLanSearch>(*m_manager, *m_settings, SystemClock::Instance());
  CreateSession();
  m_sessionUi->versionText = kVersionText;
  CreateTracker();
  InstallManagerHooks();
  m_serverListLogic->SetFilterTree(m_filterTree.get());
  m_serverList->Setup(*m_settings);
  m_serverList->Attach(m_manager.get());
  m_manager->LoadServerList(m_manager->CurrentListFile(), firstOfVersion || !listNamed);
  m_manager->SortList();
}

// What the manager asks of the buddy list, the country tree, the filter tree
// and the settings.
void CMainDlg::InstallManagerHooks() {
  ServerManagerHooks& hooks = m_manager->hooks;
  hooks.isNicknameBuddy = [](const std::string& name) {
    return g_buddyList && g_buddyList->IsNicknameBuddyName(name) != 0;
  };
  CFilterTree* tree = m_filterTree.get();
  hooks.countryOf = [](uint32_t hostOrderIp) {
    const CountryNode* n = g_ipCountryTree.Find(hostOrderIp);
    return n ? static_cast<int>(n->country) : -1;
  };
  hooks.countryAllowed = [tree](int country) {
    if (!tree->CountriesOn()) return true;
    if (country < 0) return tree->GetFilterValue(kFilterUnknownCountry) != 0;
    return tree->CountrySwitch(country) != 0;
  };
  hooks.masterFilters = [this] {
    MasterFilters f;
    f.notFull = m_settings->m_filterFreeSlots != 0;
    f.notEmpty = m_settings->m_filterMinPlayers != 0;
    f.linuxOnly = m_settings->m_filterOs == 1;
    f.secure = m_settings->m_filterAnticheat == 1;
    const int mod = m_settings->m_f_game;
    f.gameDir = mod > 0 && mod < m_settings->m_modTable.count ? m_settings->m_modTable.dirs[mod] : std::string();
    f.map = m_settings->m_f_maps;
    return f;
  };
}

// The "Filter" group: game and map combos and the pin; the tree below it
// slides in from the left (MainDlgViews.cpp).
void CMainDlg::BuildFilterControls() {
  QWidget* panel = CreateFilterGroup();
  m_gameCombo = new QComboBox(panel);
  m_gameCombo->addItem("", 0);
  for (int i = 1; i < m_settings->m_modTable.count; ++i)
    m_gameCombo->addItem(ToQString(m_settings->m_modTable.descriptions[i]), i);
  m_gameCombo->setCurrentIndex(std::max(0, m_gameCombo->findData(m_settings->m_f_game)));
  // The map filter remembers the stored map names (elements 1-99; element 0
  // is the live text). The filter follows a chosen entry; typed text is read
  // when the filters are read, so half-typed names never reach the history.
  m_mapCombo = new CHistoryComboBox(panel);
  m_mapCombo->setObjectName("mapCombo1014");
  FillComboFromHistory(*m_mapCombo, std::span<const std::string>(m_settings->m_mapHistory + 1, kMapHistorySize - 1));
  m_mapCombo->SetEditText(m_settings->m_f_maps);
  m_filterView = new CFilterTreeView(*m_filterTree, ClientArea());
  FinishFilterGroup();
  // A box that loses the focus as the window hides at the quit may still
  // signal: the filters are gone by then.
  auto filterChanged = [this] {
    if (m_shutdownDone) return;
    ReadFilterControls();
    if (m_settings->m_autoApplyFilter) ApplyFilterCommand();
  };
  connect(m_gameCombo, &QComboBox::currentIndexChanged, this, filterChanged);
  connect(m_mapCombo, &QComboBox::activated, this, filterChanged);
  m_filterTree->SetChangeHandler([this, filterChanged](int code) {
    if (code == 1234567 && m_manager) filterChanged();
  });
}

// The rcon section below the lists; the tick shows it again when it was
// shown at the last exit.
void CMainDlg::CreateRconSection() {
  m_rcon = std::make_unique<CRconSection>(
      RconSessionServices{*m_loop, SystemClock::Instance(), *m_prompt,
                          [this](std::function<void()> fn) { PostModal(std::move(fn)); }, m_options.localAddr,
                          m_resolver},
      *m_settings, kVersionText, this, m_sessionUi ? m_sessionUi->Desktop() : nullptr);
  // The sheet is made on first use: it gets what the window gives its pages then.
  m_rcon->onSheetMade = [this](CRconSheet& sheet) {
    if (m_wonidDb) SetRconBanListDatabase(sheet, m_wonidDb.get());
    HookRconSheetPlayerMenus(*this, sheet);
  };
  m_rcon->Session().General().reselectServer = [this] {
    if (ServerRecord* r = m_manager ? m_manager->SelectedRecord() : nullptr) m_rcon->SetServer(*r, false);
  };
  // The program starts without the rcon section and the compact window; the
  // tick shows the section when either was on at the last exit.
  if (m_settings->m_view & 0x22) {
    m_settings->m_view &= ~0x22;
    m_settings->m_tickWork = 0x20;
  }
}

// The web pieces: the start-up notice from the rcon socket, the version
// check, and the banner above the lists (only when it has an address); then
// the client area the panes lie on.
void CMainDlg::CreateWebParts() {
  m_web = std::make_unique<CMainWebParts>(
      CMainWebParts::Services{*m_settings, *m_prompt, Urls(),
                              m_options.http ? *m_options.http : CurlHttpClient::Instance(), SystemClock::Instance(),
                              *m_resolver, *this},
      kVersionText);
  m_web->Start([this](std::string_view bytes, const Endpoint& to) {
    return m_rcon && m_rcon->Session().Socket().SendTo(bytes, to);
  });
  BuildClientArea(m_web->CreateBannerWindow(ClientArea()));
}

// Stored column layouts; a new selection shows its server.
void CMainDlg::FinishLists() {
  m_rulesList->SetColumnLayout(m_settings->m_RulesListColums, 2, m_settings->m_defRulesListColums, 2);
  m_playerList->SetColumnLayout(m_settings->m_PlayerListColums1, 1, m_settings->m_defPlayerListColums, 13);
  connect(m_serverList, &CServerListWidget::highlightedRowChanged, this, [this] { SelectionChanged(); });
}

void CMainDlg::RestoreWindowPlacement() {
  if (m_settings->m_WindowPos_x >= 0 && m_settings->m_WindowPos_cx >= 0) {
    // A window stored on a larger screen, or on one that is gone, comes back
    // whole on the screen it overlaps most. Hand-edited values are first
    // kept far from where the edges would overflow.
    constexpr int kFar = 1 << 24;
    const int x = std::min(m_settings->m_WindowPos_x, kFar);
    const int y = std::clamp(m_settings->m_WindowPos_y, -kFar, kFar);
    const int cx = std::clamp(m_settings->m_WindowPos_cx, 200, kFar);
    const int cy = std::clamp(m_settings->m_WindowPos_cy, 150, kFar);
    PlaceOnScreen({x, y, x + cx, y + cy});
    if (m_settings->m_isWindowMaximized > 0) setWindowState(windowState() | Qt::WindowMaximized);
    m_settings->m_isWindowMaximized = 0;
  } else {
    // Nothing stored: the default size, fitted to a small screen the same way.
    FitSizeToScreen();
  }
}

// The player database lies in the install folder, which is the data folder here.
void CMainDlg::CreatePlayerDatabase() {
  m_clipboard = std::make_unique<QtClipboard>();
  m_wonidDb = std::make_unique<CWonIDDatabase>(
      DataFolder(), CWonIDDatabase::Services{*m_prompt, SystemClock::Instance(), *m_clipboard});
  for (int id : {34010, 34011, 34012, 2081})
    if (QAction* a = Action(id)) a->setCheckable(true);
  ApplyCommandStates(m_wonidDb->UpdateMenu());
  m_manager->Players().AttachDatabase(m_wonidDb.get());
  if (m_rcon && m_rcon->SheetMade()) SetRconBanListDatabase(*m_rcon->Sheet(), m_wonidDb.get());
  m_rcon->Session().PlayerTable().SetDatabase(m_wonidDb.get());
  InstallMainPlayerListMenu(*this);
  m_manager->Players().onLinksChanged = [this] { m_playerList->RedrawAll(); };
  // The player context command opens the editor once the menu has returned.
  m_wonidDb->SetEditorHook([this](CWonIDDatabase&, const WonIDEditorPreset& preset) {
    QMetaObject::invokeMethod(
        this,
        [this, preset] {
          if (!m_wonidDb || m_shutdownDone) return;
          EnterModal();
          CWonIDEditorDlg::Open(this, *m_wonidDb, *m_prompt, *m_files, [this] { OnWonIDDatabaseChanged(); }, &preset);
          LeaveModal();
        },
        Qt::QueuedConnection);
  });
}

void CMainDlg::StartTick(int versionChange) {
  m_dynamic = std::make_unique<DynamicAddressResolver>(*m_resolver);
  m_tick = std::make_unique<CMainTick>(*m_manager, *m_settings, SystemClock::Instance(), *m_prompt, *this);
  m_tick->versionChangeCode = versionChange;
  connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
  if (m_options.startTimer) m_timer.start(100);
}
