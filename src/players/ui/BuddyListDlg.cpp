#include "players/ui/BuddyListDlg.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/DragDropTree.h"
#include "core/ServerRecord.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "platform/Prompt.h"
#include "platform/ui/TextCodec.h"
#include "platform/ui/WindowFit.h"
#include "players/BuddyList.h"
#include "players/BuddyTrackerLink.h"
#include "players/ui/EditBuddyDlg.h"
#include "players/ui/PlayerListIcons.h"

namespace {

constexpr int kHitRole = Qt::UserRole + 1;

QIcon ImageAt(int index) {
  const std::vector<QIcon>& icons = PlayerListIcons();
  return index >= 0 && index < static_cast<int>(icons.size()) ? icons[index] : QIcon();
}

void SetImage(QTreeWidgetItem* item, int image) {
  if (item->data(0, Qt::UserRole + 2).toInt() - 1 == image) return;  // unchanged: no repaint
  item->setData(0, Qt::UserRole + 2, image + 1);
  item->setIcon(0, ImageAt(image));
}

void SetText(QTreeWidgetItem* item, const std::string& text) {
  const QString q = ToQString(text);
  if (item->text(0) != q) item->setText(0, q);
}

struct MenuItemDef {
  int id;  // 0: separator
  const char* text;
};

constexpr MenuItemDef kBuddyMenu[] = {
    {BuddyCmd::kTitle, ""},
    {0, nullptr},
    {BuddyCmd::kAddNickname, "Add nickname buddies to my buddy list"},
    {BuddyCmd::kAddTracker, "Add tracker buddies to my buddy list"},
    {BuddyCmd::kScan, "Scan my serverlist for nickname buddies"},
    {0, nullptr},
    {BuddyCmd::kEdit, "Edit this buddy (add / change nicknames)"},
    {BuddyCmd::kDelete, "Delete this buddy form my buddy list"},
    {BuddyCmd::kDetails, "View details of this buddy"},
    {0, nullptr},
    {35028, "Move buddy to group 1"},
    {35029, "Move buddy to group 2"},
    {35030, "Move buddy to group 3"},
    {35031, "Move buddy to group 4"},
    {35032, "Move buddy to group 5"},
    {0, nullptr},
    {BuddyCmd::kOnlyPlaying, "View only playing buddies"},
};

}  // namespace

CBuddyListDlg::CBuddyListDlg(QWidget* mainWindow, BuddyWindowServices services, int width, int height)
    : QDialog(mainWindow, Qt::Window), m_main(mainWindow), m_services(std::move(services)), m_width(width),
      m_height(height) {
  setObjectName("BuddyListDlg");
  setModal(false);
  if (mainWindow) setWindowIcon(mainWindow->windowIcon());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_tree = new CDragDropTree(this);
  m_tree->setObjectName("tree1303");
  m_tree->setHeaderHidden(true);
  m_tree->SetDraggingEnabled(true);
  m_tree->SetDropCallback(&CBuddyListDlg::OnDrop, this);
  m_tree->setIconSize(QSize(12, 12));
  QPalette pal = m_tree->palette();
  pal.setColor(QPalette::Text, Qt::black);
  pal.setColor(QPalette::Base, Qt::white);
  m_tree->setPalette(pal);
  m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(m_tree, 1);
  m_status = new QStatusBar(this);
  m_status->setObjectName("status654321");
  m_status->setSizeGripEnabled(false);
  m_statusPart0 = new QLabel(m_status);
  m_status->addWidget(m_statusPart0, 1);
  layout->addWidget(m_status);
  connect(m_tree, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { OnTreeRightClick(m_tree->itemAt(pos), m_tree->viewport()->mapToGlobal(pos)); });
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { OnTreeDoubleClick(item); });
  resize(std::max(60, width), std::max(60, height));
  FillTree();
  UpdateTitle();
  KeepTitleWhole(this);
}

CBuddyListDlg::~CBuddyListDlg() = default;

void CBuddyListDlg::CreateAndShow() {
  resize(std::max(60, m_width), std::max(60, m_height));
  PlaceBesideMainWindow();
  show();
}

void CBuddyListDlg::PlaceBesideMainWindow() {
  if (!m_main) return;
  const QRect mainFrame = m_main->frameGeometry();
  // The window manager's border: this window's own once it has one, else the
  // main window's (the same manager draws both).
  QSize border = frameGeometry().size() - size();
  if (border.width() <= 0 && border.height() <= 0) border = mainFrame.size() - m_main->size();
  const QScreen* screen = m_main->screen();
  const QRect area = screen ? screen->availableGeometry() : QRect(mainFrame.topLeft(), QSize(1 << 20, 1 << 20));
  const BuddyRect r = PlaceBuddyWindow({mainFrame.x(), mainFrame.y(), mainFrame.width(), mainFrame.height()}, width(),
                                       height(), std::max(0, border.width()), std::max(0, border.height()),
                                       {area.x(), area.y(), area.width(), area.height()});
  move(r.x, r.y);  // a window's position is its frame's
}

QString CBuddyListDlg::StatusText() const { return m_statusPart0->text(); }

BuddyRecord* CBuddyListDlg::BuddyOfItem(QTreeWidgetItem* item) {
  if (!item) return nullptr;
  QTreeWidgetItem* top = item->parent() ? item->parent() : item;
  return static_cast<BuddyRecord*>(CDragDropTree::GetItemData(top));
}

int CBuddyListDlg::HitIndexOfItem(const QTreeWidgetItem* item) {
  if (!item || !item->parent()) return -1;
  return item->data(0, kHitRole).toInt();
}

void CBuddyListDlg::FillTree() {
  // Items under a running drag must not go away.
  if (m_tree->IsDragging()) return;
  const bool onlyPlaying = (m_services.settings.m_buddyt_flags & kBuddyOnlyPlayingFlag) != 0;
  const std::vector<BuddyTreeRoot> plan = PlanBuddyTree(m_services.list, onlyPlaying);
  int index = 0;
  for (const BuddyTreeRoot& root : plan) {
    QTreeWidgetItem* item = m_tree->topLevelItem(index);
    if (!item) {
      item = new QTreeWidgetItem;
      m_tree->addTopLevelItem(item);
    }
    CDragDropTree::SetItemData(item, root.record);
    SetText(item, root.text);
    SetImage(item, root.image);
    int c = 0;
    for (const BuddyTreeChild& child : root.children) {
      QTreeWidgetItem* sub = item->child(c);
      if (!sub) {
        sub = new QTreeWidgetItem;
        item->addChild(sub);
      }
      CDragDropTree::SetItemData(sub, nullptr);
      sub->setData(0, kHitRole, child.hitIndex);
      SetText(sub, child.text);
      SetImage(sub, child.image);
      ++c;
    }
    while (item->childCount() > c) delete item->takeChild(item->childCount() - 1);
    ++index;
  }
  while (m_tree->topLevelItemCount() > index) delete m_tree->takeTopLevelItem(m_tree->topLevelItemCount() - 1);
  UpdateStatusBar();
}

void CBuddyListDlg::UpdateStatusBar() { m_statusPart0->setText(ToQString(BuddyStatusText(m_services.list))); }

void CBuddyListDlg::UpdateTitle() {
  setWindowTitle(ToQString(BuddyWindowTitle(m_services.tracker.OwnUserId())));
}

void CBuddyListDlg::DeleteBuddyTreeItem(const BuddyRecord& buddy) {
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = m_tree->topLevelItem(i);
    if (CDragDropTree::GetItemData(item) != &buddy) continue;
    if (m_menuItem == item) m_menuItem = nullptr;
    // A drag of this very item ends here; the tree checks its items on drop.
    delete m_tree->takeTopLevelItem(i);
    return;
  }
}

BuddyRecord* CBuddyListDlg::MenuBuddy() const { return m_services.list.Find(m_menuBuddy); }

void CBuddyListDlg::SetMenuItem(QTreeWidgetItem* item) {
  m_menuItem = item;
  m_menuBuddy = BuddyOfItem(item);
  QTreeWidgetItem* top = item && item->parent() ? item->parent() : item;
  m_menuItemText = top ? FromQString(top->text(0)) : std::string();
}

void CBuddyListDlg::BuildContextMenu(QMenu& menu) {
  const BuddyRecord* buddy = MenuBuddy();
  const BuddyMenuState state =
      PlanBuddyMenu(buddy, m_services.settings.m_buddyt_flags, m_services.tracker.Ready());
  for (const MenuItemDef& def : kBuddyMenu) {
    if (def.id == 0) {
      menu.addSeparator();
      continue;
    }
    QAction* a = menu.addAction(def.id == BuddyCmd::kTitle ? ToQString(state.title) : QString(def.text));
    a->setData(def.id);
    switch (def.id) {
      case BuddyCmd::kTitle: a->setEnabled(false); break;
      case BuddyCmd::kAddTracker: a->setEnabled(state.addTrackerEnabled); break;
      case BuddyCmd::kScan: a->setEnabled(state.scanEnabled); break;
      case BuddyCmd::kEdit: a->setEnabled(state.editEnabled); break;
      case BuddyCmd::kDelete: a->setEnabled(state.deleteEnabled); break;
      case BuddyCmd::kDetails: a->setEnabled(state.detailsEnabled); break;
      case BuddyCmd::kOnlyPlaying:
        a->setCheckable(true);
        a->setChecked(state.onlyPlayingChecked);
        break;
      default:
        if (def.id >= BuddyCmd::kGroup1 && def.id <= BuddyCmd::kGroup5) {
          a->setCheckable(true);
          a->setChecked(state.checkedGroup == def.id - BuddyCmd::kGroup1);
          a->setEnabled(state.groupsEnabled);
        }
        break;
    }
  }
}

void CBuddyListDlg::OnTreeRightClick(QTreeWidgetItem* item, QPoint globalPos) {
  if (item)
    m_tree->setCurrentItem(item);
  else
    item = m_tree->currentItem();
  SetMenuItem(item);
  QMenu menu(this);
  BuildContextMenu(menu);
  // The command runs after the menu has closed, so its dialogs open on their own.
  QAction* chosen = menu.exec(globalPos);
  if (chosen) RunMenuCommand(chosen->data().toInt());
}

void CBuddyListDlg::RunMenuCommand(int id) {
  switch (id) {
    case BuddyCmd::kScan:
    case BuddyCmd::kAddTracker:
      if (m_services.mainCommand) m_services.mainCommand(id == BuddyCmd::kScan ? 32988 : id);
      break;
    case BuddyCmd::kAddNickname: AddNicknameBuddy(std::string()); break;
    case BuddyCmd::kEdit: OnEditBuddy(); break;
    case BuddyCmd::kDelete: OnDeleteBuddy(); break;
    case BuddyCmd::kDetails: OnViewDetails(); break;
    case BuddyCmd::kOnlyPlaying: OnViewOnlyPlaying(); break;
    default:
      if (id >= BuddyCmd::kGroup1 && id <= BuddyCmd::kGroup5) OnGroupCommand(id);
      break;
  }
}

void CBuddyListDlg::OnEditBuddy() {
  BuddyRecord* buddy = MenuBuddy();
  if (!buddy || buddy->IsTracker()) return;
  // Edited on a copy: the list may change while the dialog is open.
  BuddyRecord copy = *buddy;
  if (!CEditBuddyDlg::Edit(this, m_services.prompt, copy, CEditBuddyDlg::kOpenPlain)) return;
  buddy = MenuBuddy();
  if (!buddy) return;
  for (int i = 0; i < kBuddyNicknames; ++i) buddy->SetNickname(i, copy.nicknames[i], copy.matchTypes[i]);
  FillTree();
}

void CBuddyListDlg::OnDeleteBuddy() {
  if (!MenuBuddy()) return;
  const std::string text = m_menuItemText;
  if (m_services.prompt.AskWithDefault(BuddyDeleteQuestion(text), kBuddyDeleteCaption, PromptButtons::YesNo,
                                       PromptIcon::Question, PromptAnswer::No) != PromptAnswer::Yes)
    return;
  BuddyRecord* buddy = MenuBuddy();  // the question box let the list change
  if (!buddy) return;
  if (buddy->IsTracker()) m_services.tracker.RemoveBuddy(buddy->trackerUserId);
  DeleteBuddyTreeItem(*buddy);
  m_services.list.DeleteBuddy(buddy);
  m_menuBuddy = nullptr;
  UpdateStatusBar();
}

void CBuddyListDlg::OnViewDetails() {
  BuddyRecord* buddy = MenuBuddy();
  if (buddy && buddy->IsTracker()) m_services.tracker.RequestDetails(buddy->trackerUserId);
}

void CBuddyListDlg::OnGroupCommand(int id) {
  BuddyRecord* buddy = MenuBuddy();
  if (!buddy) return;
  CBuddyList::SetGroup(*buddy, id - BuddyCmd::kGroup1);
  FillTree();
}

void CBuddyListDlg::OnViewOnlyPlaying() {
  m_services.settings.m_buddyt_flags ^= kBuddyOnlyPlayingFlag;
  FillTree();
}

void CBuddyListDlg::OnTreeDoubleClick(QTreeWidgetItem* item) {
  if (!item || !item->parent() || !m_services.selectServer) return;
  BuddyRecord* buddy = m_services.list.Find(BuddyOfItem(item));
  const int hit = HitIndexOfItem(item);
  if (!buddy || hit < 0 || hit >= std::min(buddy->hitCount, kBuddyMaxHits)) return;
  const uint32_t ip = buddy->hitAddresses[hit];
  const int32_t port = buddy->hitPorts[hit];
  const int32_t trackerId = buddy->trackerUserId;
  const std::string password = buddy->nicknames[1];
  ServerRecord* server = m_services.selectServer(ip, port);
  if (!server) return;
  switch (DecideBuddyPassword(*buddy, server->joinPassword)) {
    case BuddyPasswordStep::Keep: break;
    case BuddyPasswordStep::Take: server->joinPassword = password; break;
    case BuddyPasswordStep::Ask: {
      const std::string question = BuddyPasswordQuestion(*buddy, server->joinPassword);
      if (!m_services.prompt.YesNo(question, kBuddyPasswordCaption)) break;
      // The box let the tick run: take it only while the server is still the buddy's.
      BuddyRecord* still = m_services.list.FindTrackerBuddy(trackerId);
      if (still && still->nicknames[1] == password && g_serverTable && g_serverTable->Find(ip, port) == server)
        server->joinPassword = password;
      break;
    }
  }
}

void CBuddyListDlg::AddNicknameBuddy(const std::string& firstNickname) {
  if (std::string problem = CheckBuddyNickname(firstNickname); !problem.empty()) {
    m_services.prompt.Message(problem, "Buddys Nicknames", PromptIcon::Error);
    return;
  }
  BuddyRecord fresh;
  if (!firstNickname.empty()) fresh.SetNickname(0, firstNickname, kMatchExact);
  const int mode = firstNickname.empty() ? CEditBuddyDlg::kOpenAdd : CEditBuddyDlg::kOpenEdit;
  if (!CEditBuddyDlg::Edit(this, m_services.prompt, fresh, mode)) return;
  m_services.list.AddNicknameBuddy(std::move(fresh));
  FillTree();
}

void CBuddyListDlg::OnDrop(void* context, QTreeWidgetItem* dragged, QTreeWidgetItem* target, CDragDropTree*) {
  auto* self = static_cast<CBuddyListDlg*>(context);
  // A server item stands for its buddy: never take a hit index for a record.
  self->m_services.list.MoveBuddyAfter(BuddyOfItem(dragged), BuddyOfItem(target));
}

void CBuddyListDlg::closeEvent(QCloseEvent* event) {
  m_width = width();
  m_height = height();
  event->accept();
  if (m_services.closed) m_services.closed();
}

void CBuddyListDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  m_width = width();
  m_height = height();
}
