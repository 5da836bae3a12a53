// The main window's views: which panes show, where they lie, the filter
// panel that slides in from the left, the splitter strips and the compact
// (rcon-only) window.
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include "controls/DialogSplitter.h"
#include "controls/FocusReturn.h"
#include "controls/HistoryComboBox.h"
#include "controls/ImageButton.h"
#include "controls/SortListCtrl.h"
#include "core/ServerManager.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "core/ui/FilterTreeView.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/FilterPanelAuto.h"
#include "mainwin/MainLayout.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/ui/MainClientArea.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/Clock.h"
#include "rcon/RconSession.h"
#include "rcon/ui/RconSection.h"
#include "rcon/ui/RconSheet.h"
#include "players/ui/BuddyListDlg.h"

namespace {

QRect ToQRect(const LayoutRect& r) { return QRect(r.x, r.y, std::max(0, r.w), std::max(0, r.h)); }

// Frames of the panel's slide at most: the slide ends after 130 ms, or
// after this many frames on a clock that hardly moves.
constexpr int kMaxSlideFrames = 400;

}  // namespace

struct CMainDlg::ViewState {
  CMainClientArea* client = nullptr;
  QGroupBox* group = nullptr;
  CImageButton* pin = nullptr;
  QWidget* banner = nullptr;
  QFrame* rconBar = nullptr;  // shown: the rcon section's height is dragged on it
  QWidget* listBar = nullptr;  // hidden: the client area takes the strips' clicks
  QWidget* paneBar = nullptr;
  QWidget* listGrab = nullptr;  // the strips' grab areas over the lists' edges
  QWidget* paneGrab = nullptr;
  CDialogSplitterH rconSplit, listSplit;
  CDialogSplitterV paneSplit;
  MainLayout layout;
  bool ready = false;
  bool panelShown = false;
  int panelWidth = kFilterGroupBox.w;
  CFilterPanelAuto panelAuto;
  const Clock* clock = nullptr;
};

QWidget* CMainDlg::ClientArea() const { return m_views ? m_views->client : nullptr; }
bool CMainDlg::FilterPanelShown() const { return m_views && m_views->panelShown; }
const MainLayout& CMainDlg::CurrentLayout() const { return m_views->layout; }
QWidget* CMainDlg::FiltersAlwaysBox() const { return m_views ? m_views->pin : nullptr; }

QWidget* CMainDlg::CreateFilterGroup() {
  m_views = std::make_shared<ViewState>();
  m_views->clock = m_options.panelClock ? m_options.panelClock : &SystemClock::Instance();
  auto* client = new CMainClientArea(this);
  m_views->client = client;
  setCentralWidget(client);
  auto* group = new QGroupBox("Filter", client);
  group->setObjectName("filterGroup1231");
  group->setGeometry(ToQRect(kFilterGroupBox));
  m_views->group = group;
  return group;
}

void CMainDlg::FinishFilterGroup() {
  ViewState& v = *m_views;
  v.pin = new CImageButton(v.group, true);
  v.pin->setObjectName("filtersAlways5118");
  v.pin->SetBitmaps(CImageButton::FilterPinImage(true), 0xFFFFFF, CImageButton::FilterPinImage(false), 0xFFFFFF);
  v.pin->SetTooltipText("Do not hide filters automatically");
  v.pin->SetCheck((m_settings->m_view & ViewBit::kFiltersAlways) ? 1 : 0);
  connect(v.pin, &QPushButton::clicked, this, [this] { OnViewFiltersAlways(); });
  m_gameCombo->setToolTip("Game");
  m_mapCombo->setToolTip("Map");
  if (m_mapCombo->lineEdit()) m_mapCombo->lineEdit()->setPlaceholderText("Map");
  // Two rows of 22 pixels fit under the group's title.
  for (QWidget* w : {static_cast<QWidget*>(m_gameCombo), static_cast<QWidget*>(m_mapCombo)}) w->setFixedHeight(22);
  v.pin->setFixedSize(22, 22);
  auto* grid = new QGridLayout(v.group);
  grid->setContentsMargins(4, 0, 4, 2);
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(2);
  grid->addWidget(m_gameCombo, 0, 0);
  grid->addWidget(v.pin, 0, 1);
  grid->addWidget(m_mapCombo, 1, 0, 1, 2);
  m_filterView->setParent(v.client);
  m_filterView->hide();
}

void CMainDlg::BuildClientArea(QWidget* banner) {
  ViewState& v = *m_views;
  CMainClientArea* client = v.client;
  for (QWidget* w : {static_cast<QWidget*>(m_serverList), static_cast<QWidget*>(m_playerList),
                     static_cast<QWidget*>(m_rulesList)})
    w->setParent(client);
  if (m_rcon) m_rcon->SetSheetParent(client);  // shown by the view
  v.banner = banner;
  v.rconBar = new QFrame(client);
  v.rconBar->setObjectName("rconSplitter1220");
  v.rconBar->setFrameShape(QFrame::HLine);
  v.rconBar->setFrameShadow(QFrame::Sunken);
  v.rconBar->setCursor(Qt::SizeVerCursor);
  v.rconBar->hide();
  v.listBar = new QWidget(client);
  v.listBar->setObjectName("listSplitter1219");
  v.listBar->hide();
  v.paneBar = new QWidget(client);
  v.paneBar->setObjectName("paneSplitter1221");
  v.paneBar->hide();
  v.rconSplit.AttachToDlgItem(client, v.rconBar);
  v.listSplit.AttachToDlgItem(client, v.listBar);
  v.paneSplit.AttachToDlgItem(client, v.paneBar);

  client->onResize = [this] { LayoutControls(); };
  // The strips: up-down between the right-hand lists when both show, sideways
  // beside them when either shows.
  auto strip = [this](QPoint p) -> int {
    const int view = m_settings ? m_settings->m_view : 0;
    const MainLayout& l = m_views->layout;
    if (!l.lists) return 0;
    if ((view & 0x18) == 0x18 && StripGrabArea(l.listSplitter.hot, false).Contains(p.x(), p.y())) return 1;
    if ((view & 0x18) != 0 && StripGrabArea(l.paneSplitter.hot, true).Contains(p.x(), p.y())) return 2;
    return 0;
  };
  client->cursorAt = [strip](QPoint p) {
    const int s = strip(p);
    return s == 1 ? Qt::SizeVerCursor : s == 2 ? Qt::SizeHorCursor : Qt::ArrowCursor;
  };
  client->onPress = [this, strip](QPoint p) {
    ViewState& vs = *m_views;
    switch (strip(p)) {
      case 1: return vs.listSplit.OnLButtonDown(p - vs.listBar->pos());
      case 2: return vs.paneSplit.OnLButtonDown(p - vs.paneBar->pos());
      default: return false;
    }
  };
  v.listGrab = new CStripGrab(client, "listStripGrab", Qt::SizeVerCursor, client->onPress);
  v.paneGrab = new CStripGrab(client, "paneStripGrab", Qt::SizeHorCursor, client->onPress);

  // The compact window's rectangle and its always-on-top flag.
  SetCompactRect({ReadSettingInt("rcon_only_size_l", -1), ReadSettingInt("rcon_only_size_t", -1),
                  ReadSettingInt("rcon_only_size_r", -1), ReadSettingInt("rcon_only_size_b", -1)});
  SetAlwaysOnTop(m_settings->m_rcon_allwaysOnTop != 0);
  SetUpTray();
  UpdateMinimumSize();
  v.ready = true;
  ShowPanesForView();
  LayoutControls();
}

void CMainDlg::UpdateMinimumSize() {
  const bool compactSheet = m_settings && (m_settings->m_view & ViewBit::kRconOnly) && m_rcon && m_rcon->Sheet();
  setMinimumSize(kMinWindowWidth, MinWindowHeight(compactSheet));
}

// Which panes show for the view word (outside the rcon-only view).
void CMainDlg::ShowPanesForView() {
  ViewState& v = *m_views;
  const int view = m_settings->m_view;
  if (view & ViewBit::kRconOnly) return;
  m_serverList->show();
  v.group->show();
  m_playerList->setVisible(view & ViewBit::kPlayers);
  m_rulesList->setVisible(view & ViewBit::kRules);
  v.listBar->hide();
  v.paneBar->hide();
  if (v.banner) v.banner->setVisible(!m_settings->m_bannerAddress.empty());
}

void CMainDlg::LayoutControls() {
  if (!m_views || !m_views->ready || !m_settings) return;
  ViewState& v = *m_views;
  MainLayoutInput in;
  in.width = v.client->width();
  in.height = v.client->height();
  in.statusBarHeight = 0;  // the status bar lies below the client area
  in.view = m_settings->m_view;
  in.panelShown = v.panelShown;
  in.panelWidth = v.panelWidth;
  in.rconSheet = m_rcon != nullptr;  // made once it is placed
  in.cxRcon = m_settings->m_cx_rcon;
  in.cxServer = m_settings->m_cx_server;
  in.cxPlayer = m_settings->m_cx_player;
  if (v.rconSplit.IsMoving()) in.rconDrag = v.rconSplit.GetDistance();
  if (v.listSplit.IsMoving()) in.playerDrag = v.listSplit.GetDistance();
  if (v.paneSplit.IsMoving()) in.serverDrag = v.paneSplit.GetDistance();
  if (const QScreen* s = screen()) {
    // The client area of a window as large as the screen allows: the frame,
    // menu, toolbar and status bar take what they take now.
    const QSize most = s->availableGeometry().size() - (frameGeometry().size() - v.client->size());
    in.screenWidth = std::max(1, most.width());
    in.screenHeight = std::max(1, most.height());
  }
  const MainLayout l = ComputeMainLayout(in);
  v.layout = l;
  // The sizes are stored only for the size the window really has: a layout
  // before it is shown would lower them to a window that is not there yet.
  if (isVisible()) {
    m_settings->m_cx_rcon = l.cxRcon;
    m_settings->m_cx_server = l.keptServer;
    m_settings->m_cx_player = l.keptPlayer;
  }

  if (l.lists) {
    m_filterView->setGeometry(ToQRect(l.filterTree));
    m_filterView->setVisible(l.treeShown);
    m_serverList->setGeometry(ToQRect(l.serverList));
    if (l.playersShown) m_playerList->setGeometry(ToQRect(l.playerList));
    if (l.rulesShown) m_rulesList->setGeometry(ToQRect(l.rulesList));
    m_rulesList->setVisible((m_settings->m_view & ViewBit::kRules) && l.rulesShown);
    v.listBar->setGeometry(ToQRect(l.listSplitter.bar));
    v.listSplit.SetMargins(l.listSplitter.nearLimit, l.listSplitter.farLimit);
    v.paneBar->setGeometry(ToQRect(l.paneSplitter.bar));
    v.paneSplit.SetMargins(l.paneSplitter.nearLimit, l.paneSplitter.farLimit);
  }
  const int rightLists = m_settings->m_view & (ViewBit::kPlayers | ViewBit::kRules);
  const auto placeGrab = [&](QWidget* grab, const LayoutRect& hot, bool upright, bool active) {
    grab->setGeometry(ToQRect(StripGrabArea(hot, upright)));
    grab->setVisible(l.lists && active);
    grab->raise();
  };
  placeGrab(v.listGrab, l.listSplitter.hot, false, rightLists == (ViewBit::kPlayers | ViewBit::kRules));
  placeGrab(v.paneGrab, l.paneSplitter.hot, true, rightLists != 0);
  if (v.banner) v.banner->move(kFilterGroupBox.Right() + 5, kFilterGroupBox.y + 6);
  CRconSheet* sheet = l.sheetPlaced && m_rcon ? m_rcon->Sheet() : nullptr;
  if (sheet) {
    QRect r = ToQRect(l.sheet);
    if (l.rconSplitterShown) {
      // The bar stays visible above the sheet's tabs.
      v.rconBar->setGeometry(ToQRect(l.rconSplitter.bar));
      v.rconSplit.SetMargins(l.rconSplitter.nearLimit, l.rconSplitter.farLimit);
      v.rconBar->show();
      v.rconBar->raise();
      r.adjust(0, l.rconSplitter.bar.h, 0, 0);
    } else {
      v.rconBar->hide();
    }
    sheet->setGeometry(r);
    if (m_rcon->Shown()) sheet->show();
  } else {
    v.rconBar->hide();
  }
  v.client->update();
}

void CMainDlg::SetViewMode(int mode) {
  if (!m_manager || !m_settings || !m_views) return;
  // "View all" rebuilds the rcon section and opens the buddy window beside
  // this one: the keys go back where they were.
  const CFocusReturn focusBefore;
  int& view = m_settings->m_view;
  if (mode == 2 && !(view & ViewBit::kRconAny)) SetViewMode(ViewBit::kRcon);  // the section must exist
  if (mode == 1 && (view & ViewBit::kRconOnly)) SetViewMode(2);              // leave the compact window first
  const int old = view;
  const int next = mode == 1 ? ViewBit::kViewAll : mode == 0 ? old : (old ^ mode);
  if (((old & ViewBit::kRconAny) != 0) != ((next & ViewBit::kRconAny) != 0)) {
    EmbedRconSheet();  // reads the old word
    view = next;
    ServerRecord* selected = m_manager->SelectedRecord();
    if (m_rcon && selected && m_rcon->Session().State() == RconState::NotConnected) m_rcon->SetServer(*selected, false);
  } else {
    view = next;
  }
  CommandStateTable commands;
  m_manager->UpdateMenuAndToolbar(commands, TrackerState(), Topmost(), TopmostAllowed());
  ApplyCommandStates(commands);
  ApplyBuddyView();  // opened, activated or closed by bit 0x80

  ViewState& v = *m_views;
  if ((view & ViewBit::kRconOnly) && mode == 2) {
    for (QWidget* w : {static_cast<QWidget*>(statusBar()), static_cast<QWidget*>(m_filterView),
                       static_cast<QWidget*>(m_playerList), static_cast<QWidget*>(m_rulesList),
                       static_cast<QWidget*>(m_serverList), static_cast<QWidget*>(m_toolbar), static_cast<QWidget*>(v.rconBar), v.listBar,
                       v.paneBar, static_cast<QWidget*>(v.group), v.banner})
      if (w) w->hide();
    // The placement is stored now: the window leaves in its compact form.
    const QRect normal = isMaximized() && normalGeometry().isValid() ? normalGeometry() : geometry();
    m_settings->m_WindowPos_y = normal.y();
    m_settings->m_WindowPos_x = normal.x();
    m_settings->m_WindowPos_cy = normal.height();
    m_settings->m_WindowPos_cx = normal.width();
    m_settings->m_isWindowMaximized = isMaximized() ? 1 : 0;
    UpdateMinimumSize();
    EnterCompactMode();
    LayoutControls();
    return;
  }
  if (!(view & ViewBit::kRconOnly) && mode == 2) {
    LeaveCompactMode();
    UpdateMinimumSize();
    m_serverList->show();
    statusBar()->show();
    m_toolbar->show();
  }
  ShowPanesForView();
  if (mode != ViewBit::kBuddy) {
    LayoutControls();
    update();
  }
  if (mode == 1) focusBefore.Restore(m_buddyWindow);
}

void CMainDlg::EmbedRconSheet() {
  if (!m_rcon) return;
  // The session and its socket live on; only the sheet goes and comes back,
  // with the page that was open last.
  m_rcon->SetShown(!(m_settings->m_view & ViewBit::kRconAny));
  if (!m_rcon->Shown()) m_views->rconBar->hide();
}

void CMainDlg::OnViewFiltersAlways() {
  if (!m_settings || !m_views) return;
  m_settings->m_view ^= ViewBit::kFiltersAlways;
  if (m_views->pin) m_views->pin->SetCheck((m_settings->m_view & ViewBit::kFiltersAlways) ? 1 : 0);
}

bool CMainDlg::RunViewCommand(int id) {
  switch (id) {
    case 32829: SetViewMode(1); return true;
    case 32833: SetViewMode(2); return true;
    case 32831: SetViewMode(ViewBit::kPlayers); return true;
    case 32832: SetViewMode(ViewBit::kRules); return true;
    case 32834:
    case 32805: SetViewMode(ViewBit::kRcon); return true;
    case 32952: OnViewFiltersAlways(); return true;
    case 32985:
      if (CompactMode()) {
        SetAlwaysOnTop(!AlwaysOnTop());
        EnterCompactMode();
      }
      return true;
    default: return false;
  }
}

void CMainDlg::LayOutForView() { SetViewMode(0); }

void CMainDlg::ShowRconSection() {
  if (m_rcon && !m_rcon->Shown()) SetViewMode(ViewBit::kRcon);
}

void CMainDlg::ToggleFilterPanel() {
  if (!m_views || !m_views->ready) return;
  ViewState& v = *m_views;
  const QRect list = m_serverList->geometry();
  const int right = list.x() + list.width();
  const LayoutRect& t = v.layout.filterTree;
  const QRect tree(t.x, t.y, 0, std::max(0, t.h));
  int treeFrom = m_filterView->isVisible() ? m_filterView->width() : 0, treeTo = 0;
  const int leftFrom = list.x();
  int leftTo = tree.x();
  if (!v.panelShown) {
    m_filterView->setGeometry(tree);
    m_filterView->show();
    treeFrom = 0;
    treeTo = v.panelWidth;
    leftTo = tree.x() + v.panelWidth + 5;
  }
  v.panelShown = !v.panelShown;
  auto frame = [&](int64_t d) {
    const int width = SlideValue(treeFrom, treeTo, d, CFilterPanelAuto::kSlideMs);
    const int left = SlideValue(leftFrom, leftTo, d, CFilterPanelAuto::kSlideMs);
    m_filterView->setGeometry(tree.x(), tree.y(), width, tree.height());
    m_serverList->setGeometry(left, list.y(), std::max(0, right - left), list.height());
    m_filterView->repaint();
    m_serverList->repaint();
  };
  // A blocking slide, like the original: both repaint at once every frame.
  const int64_t start = v.clock->MonotonicMs();
  for (int i = 0; i < kMaxSlideFrames; ++i) {
    const int64_t d = v.clock->MonotonicMs() - start;
    if (d >= CFilterPanelAuto::kSlideMs) break;
    frame(d);
  }
  frame(CFilterPanelAuto::kSlideMs);
  if (!v.panelShown) m_filterView->hide();
  LayoutControls();
}

void CMainDlg::AutoShowFilterPanel(const QPoint& globalPos) {
  if (!m_views || !m_views->ready || !m_settings) return;
  ViewState& v = *m_views;
  if (!isVisible() || isMinimized()) return;
  const QPoint p = v.client->mapFromGlobal(globalPos);
  const MainLayout& l = v.layout;
  const bool inStrip = l.filterStrip.Contains(p.x(), p.y()) || l.edgeStrip.Contains(p.x(), p.y());
  const bool inPanel = l.panelArea.Contains(p.x(), p.y());
  const int view = m_settings->m_view;
  switch (v.panelAuto.Step(inStrip, inPanel, view & ViewBit::kRconOnly, view & ViewBit::kFiltersAlways,
                           v.panelShown, v.clock->MonotonicMs())) {
    case CFilterPanelAuto::Action::Open:
    case CFilterPanelAuto::Action::Close: ToggleFilterPanel(); break;
    case CFilterPanelAuto::Action::None: break;
  }
}

void CMainDlg::FilterPanelAutoShow() { AutoShowFilterPanel(QCursor::pos()); }

void CMainDlg::SetFilterControlsEnabled(bool enabled) {
  for (QWidget* w : {static_cast<QWidget*>(m_mapCombo), static_cast<QWidget*>(m_gameCombo),
                     static_cast<QWidget*>(m_filterView), m_views ? static_cast<QWidget*>(m_views->pin) : nullptr})
    if (w) w->setEnabled(enabled);
}

bool CMainDlg::InRconOnlyView() const { return m_settings && (m_settings->m_view & ViewBit::kRconOnly); }

void CMainDlg::StoreViewsAtExit() {
  const WindowEdges& r = CompactRect();
  WriteSettingInt("rcon_only_size_l", r.left);
  WriteSettingInt("rcon_only_size_r", r.right);
  WriteSettingInt("rcon_only_size_t", r.top);
  WriteSettingInt("rcon_only_size_b", r.bottom);
  if (CompactMode()) LeaveCompactMode();
  if (m_settings) m_settings->m_rcon_allwaysOnTop = AlwaysOnTop() ? 1 : 0;
}
