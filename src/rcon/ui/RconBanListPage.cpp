#include "rcon/ui/RconBanListPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_set>

#include "controls/SortListCtrl.h"
#include "platform/ui/TextCodec.h"
#include "players/WonIDDatabase.h"
#include "players/ui/PlayerListIcons.h"
#include "rcon/RconSession.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBannedRed = 0x0000D0;

const char* CellText(void* context, CSortListCtrl*, int, int column, void* record) {
  const auto* page = static_cast<CRconBanList*>(context);
  return CSortListCtrl::StoreDisplayText(page->CellText(*static_cast<BanRow*>(record), column));
}

int RowImage(void* context, CSortListCtrl*, int, void* record) {
  const auto* page = static_cast<CRconBanList*>(context);
  const BanRow* row = static_cast<BanRow*>(record);
  if (!row->entry || !page->Database()) return 1;
  return GroupIconIndex(page->Database()->Groups()[row->entry->Group()].icon) + 2;
}

bool CellColor(void* context, CSortListCtrl*, int, int column, void* record, uint32_t* text, uint32_t* back) {
  const auto* page = static_cast<CRconBanList*>(context);
  const BanRow* row = static_cast<BanRow*>(record);
  *back = kWhite;
  *text = 0;
  if (row->entry && page->Database()) {
    if ((column == 0 || column == 1) && row->entry->IsBanned()) *text = kBannedRed;
    if (column == 3) *text = page->Database()->GetNameColor(row->entry);
    if (column == 4) *text = page->Database()->GetCommentColor(row->entry);
  }
  return true;
}

int Compare(void* first, void* second, CSortListCtrl* list, void* context) {
  return CompareBanRows(static_cast<BanRow*>(first), static_cast<BanRow*>(second), list->GetSortColumn(),
                        list->IsSortAscending() != 0, *static_cast<CRconBanList*>(context));
}
}  // namespace

CRconBanListPage::CRconBanListPage(CRconSession& session, QWidget* parent) : QWidget(parent), m_session(session) {
  // Both groups and the three-line help stand one above the other in the
  // page's height: the margins are kept small.
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* left = new QVBoxLayout;
  left->setSpacing(2);
  auto* listGroup = new QGroupBox("Ban list", this);
  auto* listGrid = new QGridLayout(listGroup);
  listGrid->setContentsMargins(6, 2, 6, 4);
  listGrid->setVerticalSpacing(2);
  m_load = new QPushButton("Load ban list", this);
  m_load->setObjectName("banLoad");
  m_remove = new QPushButton("Remove from ban list", this);
  m_remove->setObjectName("banRemove");
  m_writeIp = new QPushButton("writeip", this);
  m_writeId = new QPushButton("writeid", this);
  listGrid->addWidget(m_load, 0, 0);
  listGrid->addWidget(m_remove, 0, 1);
  listGrid->addWidget(m_writeIp, 0, 2);
  listGrid->addWidget(m_writeId, 0, 3);
  auto* help = new QLabel(
      "To get the list of banned IDs and IPs press \"Load ban list\"\n\n If you want to remove a Bann select the "
      "ID/IP from the list and press \"Remove from ban list\"",
      this);
  help->setWordWrap(true);
  listGrid->addWidget(help, 1, 0, 1, 4);
  left->addWidget(listGroup);

  m_manual = new QGroupBox("Manual ban", this);
  auto* manual = new QGridLayout(m_manual);
  manual->setContentsMargins(6, 2, 6, 4);
  manual->setVerticalSpacing(2);
  m_banText = new QLineEdit(this);
  m_banText->setObjectName("banText");
  m_banText->setMaxLength(20);
  m_minutes = new QLineEdit(this);
  m_minutes->setObjectName("banMinutes");
  m_minutes->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), m_minutes));
  m_ban = new QPushButton("Ban", this);
  m_ban->setObjectName("banBan");
  manual->addWidget(new QLabel("ban ID/IP", this), 0, 0);
  manual->addWidget(m_banText, 0, 1);
  manual->addWidget(new QLabel("for", this), 0, 2);
  manual->addWidget(m_minutes, 0, 3);
  manual->addWidget(new QLabel("minutes", this), 0, 4);
  manual->addWidget(m_ban, 1, 1);
  manual->addWidget(new QLabel("Use 0 to ban permanetly", this), 1, 3, 1, 2);
  left->addWidget(m_manual);
  left->addStretch(1);
  layout->addLayout(left);

  m_list = new CSortListCtrl(1, this);
  m_list->setObjectName("banList");
  const struct {
    const char* heading;
    int width;
  } columns[] = {{"Type", 60},           {"Ban", 95},  {"Time", 70}, {"WonID DB names", 150},
                 {"WonID DB comment", 150}, {"WonID DB group", 100}};
  for (int i = 0; i < 6; ++i) m_list->InsertColumn(i, columns[i].heading, CSortListCtrl::AlignLeft, columns[i].width);
  m_list->SetSingleSelection(true);
  m_list->SetCompareFunction(Compare, &m_bans);
  m_list->SetTextCallback(CellText, &m_bans);
  m_list->SetImageCallback(RowImage, &m_bans);
  m_list->SetImageList(PlayerListIcons());
  // The widest value each of the first columns holds shows whole.
  for (const auto& [column, widest] : {std::pair{0, "WonID"}, std::pair{1, "255.255.255.255"},
                                       std::pair{2, "permanent"}, std::pair{2, "10080.000min"}})
    m_list->FitColumnToText(column, widest);
  m_list->SetColorCallback(CellColor, &m_bans);
  m_list->SetRowMenuCallback(
      [](void* context, CSortListCtrl*, int row, void* record, int x, int y) {
        static_cast<CRconBanListPage*>(context)->ShowRowMenu(row, static_cast<BanRow*>(record), x, y);
      },
      this);
  layout->addWidget(m_list, 1);

  m_paintTimer = new QTimer(this);
  m_paintTimer->setSingleShot(true);
  m_paintTimer->setInterval(100);
  connect(m_paintTimer, &QTimer::timeout, this, [this] { m_list->SetRedraw(true); });

  m_bans.SetView(this);
  m_session.ReaderSet().Set(RconReaderSet::Bans, &m_bans);
  m_bans.LoadSettings();

  connect(m_load, &QPushButton::clicked, this, [this] { m_bans.OnLoadBanList(); });
  connect(m_remove, &QPushButton::clicked, this, [this] { m_bans.OnRemoveFromBanList(); });
  connect(m_ban, &QPushButton::clicked, this, [this] { m_bans.OnBan(); });
  connect(m_writeIp, &QPushButton::clicked, this, [this] { m_bans.OnWriteIp(); });
  connect(m_writeId, &QPushButton::clicked, this, [this] { m_bans.OnWriteId(); });
  connect(m_minutes, &QLineEdit::textEdited, this, [this] { m_bans.OnMinutesChanged(); });
  // "Remove from ban list" follows the selection through the enable rules.
  // A click that only takes the highlight off the marked row changes no
  // current row, so both signals count.
  const auto picked = [this] {
    if (!m_ready) return;
    m_bans.OnSelectionChanged();
    m_session.General().RefreshConnectionState();
  };
  connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, picked);
  connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, picked);
  ApplyControls(ComputeRconControls({}));
  m_bans.ready = m_ready = true;
  m_bans.RefillList();
}

CRconBanListPage::~CRconBanListPage() {
  m_session.ReaderSet().Release(RconReaderSet::Bans, &m_bans);
  m_bans.SetDatabase(nullptr);
  m_bans.ClearBanRows();
  m_bans.SetView(nullptr);
}

void CRconBanListPage::SetRows(const std::vector<BanRow*>& rows) {
  const int count = m_list->GetItemCount();
  m_list->SetRedraw(false);
  // A further part of a list only puts rows at the head of the chain. When
  // the list holds exactly the rest of the chain, the new rows go in at the
  // top: after the (stable) sort that is the same list as overwriting every
  // row, without touching thousands of rows for every part.
  const size_t added = rows.size() >= static_cast<size_t>(count) ? rows.size() - static_cast<size_t>(count) : 0;
  bool onlyAdded = count > 0 && rows.size() >= static_cast<size_t>(count);
  if (onlyAdded) {
    std::unordered_set<const void*> shown;
    shown.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) shown.insert(m_list->GetItemData(i));
    for (size_t i = added; i < rows.size() && onlyAdded; ++i) onlyAdded = shown.count(rows[i]) == 1;
  }
  if (onlyAdded) {
    for (size_t i = 0; i < added; ++i)
      m_list->InsertOrSetItem(rows[i], static_cast<int>(i), 0, CSortListCtrl::kImageCallback);
  } else {
    int i = 0;
    for (BanRow* r : rows) m_list->InsertOrSetItem(r, i++, count, CSortListCtrl::kImageCallback);
    m_list->DeleteItemsFrom(i);
  }
  m_list->Resort();
  // A list arrives in many parts at once: the rows are in place at once, the
  // painting (every row: their database links may have changed) at most
  // every 100 ms.
  if (m_paintTimer->isActive()) return;
  m_list->SetRedraw(true);
  m_paintTimer->start();
}

void CRconBanListPage::DeleteAllRows() { m_list->DeleteAllItemsNoFlicker(); }
void CRconBanListPage::Redraw() { m_list->RedrawAll(); }
int CRconBanListPage::RowCount() const { return m_list->GetItemCount(); }
// A focus frame alone is no row to remove.
int CRconBanListPage::SelectionMark() const { return m_list->GetPickedRow(); }

void CRconBanListPage::SelectRow(int row) {
  if (row >= 0)
    m_list->SelectRow(row, true);
  else
    m_list->DeselectAll();
}
BanRow* CRconBanListPage::RowAt(int row) const {
  return row >= 0 && row < RowCount() ? static_cast<BanRow*>(m_list->GetItemData(row)) : nullptr;
}

void CRconBanListPage::ReadFields() {
  m_bans.banText = FromQString(m_banText->text());
  m_bans.minutes = FromQString(m_minutes->text());
}

void CRconBanListPage::ShowFields() {
  m_banText->setText(ToQString(m_bans.banText));
  m_minutes->setText(ToQString(m_bans.minutes));
}

void CRconBanListPage::ApplyControls(const RconControlStates& s) {
  using C = RconControl;
  m_load->setEnabled(s[C::BanLoad]);
  m_remove->setEnabled(s[C::BanRemove]);
  m_ban->setEnabled(s[C::BanBan]);
  m_writeIp->setEnabled(s[C::BanWriteIp]);
  m_writeId->setEnabled(s[C::BanWriteId]);
}

void CRconBanListPage::ShowRowMenu(int, BanRow* row, int x, int y) {
  CWonIDDatabase* db = m_bans.Database();
  if (!row || !db) return;
  const std::optional<uint32_t> key = CRconBanList::RowKey(*row);
  if (key) {
    WonIDContextRequest& r = db->Request();
    r.entry = row->entry;
    r.banned = 1;
    r.groupFlags = 3;
    r.key = *key;
    r.comment = "Created from banlist";
    r.playerName.clear();
    r.isIp = row->type == BanType::kAddress ? 1 : 0;
  }
  QMenu menu(this);
  auto add = [&](QMenu* to, int id, const char* text, bool enabled) {
    QAction* a = to->addAction(text);
    a->setData(id);
    a->setEnabled(enabled);
    return a;
  };
  add(&menu, WonIDCmd::kAdd, "Add to database", key && !row->entry);
  add(&menu, WonIDCmd::kEdit, "Open in database editor", key.has_value());
  QMenu* state = menu.addMenu("Modify state");
  state->setEnabled(key && row->entry);
  QAction* banned = add(state, WonIDCmd::kBanned, "banned", true);
  state->addSeparator();
  const WonIDGroupMenu groups = db->InsertGroupMenuItems(row->entry);
  for (const WonIDGroupMenuItem& item : groups.items) {
    QAction* a = state->addAction(ToQString(item.text));
    a->setData(item.id);
    a->setCheckable(true);
    a->setChecked(item.checked);
  }
  for (int id : groups.checkIds)
    if (id == WonIDCmd::kBanned) {
      banned->setCheckable(true);
      banned->setChecked(true);
    }
  QMenu* copy = menu.addMenu("Copy");
  add(copy, WonIDCmd::kCopyKey, "WonID / IP", true);
  add(copy, WonIDCmd::kCopyBanLine, "Ban string", true);
  add(copy, WonIDCmd::kCopyComment, "Database comment", row->entry != nullptr);
  add(copy, WonIDCmd::kCopyNames, "Database names", row->entry != nullptr);
  QAction* chosen = menu.exec(QPoint(x - menu.sizeHint().width() / 2, y));
  if (!chosen || !chosen->data().isValid()) return;
  const int command = chosen->data().toInt();
  if (command < WonIDCmd::kAdd || command > 33048) return;
  db->ExecuteContextCommand(command);
  m_bans.RelinkDatabaseEntries();
}

void CRconBanListPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ResizeColumns();
}

void CRconBanListPage::ResizeColumns() {
  // Names and comment share what the other columns leave; a narrow page
  // keeps them at a small width instead of a negative one.
  const int b = m_manual ? m_manual->width() + 10 : 0;
  const int w = width();
  QHeaderView* h = m_list->header();
  const int others = h->sectionSize(0) + h->sectionSize(1) + h->sectionSize(2) + h->sectionSize(5) + 16;
  const int each = std::max(kMinTextColumn, (w - others - b) / 2 - 3);
  h->resizeSection(3, each);
  h->resizeSection(4, each);
}
