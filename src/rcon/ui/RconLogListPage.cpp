#include "rcon/ui/RconLogListPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>

#include "controls/SortListCtrl.h"
#include "platform/ui/QtClipboard.h"
#include "rcon/PlayerCommands.h"
#include "rcon/PlayerMenu.h"
#include "rcon/ui/PlayerMenuQt.h"
#include "rcon/ui/RestrictMenuDlg.h"
#include "core/SettingsRecord.h"
#include "players/ui/PlayerListIcons.h"
#include "rcon/LogEventStore.h"
#include "rcon/RconSession.h"

namespace {
struct Column {
  const char* heading;
  int width;
};
struct ListLayout {
  const char* name;
  Column columns[4];
  int columnCount;
  int menuKind;  // the player menu's list kind
};
// "Time" is a little wider than the classic 65 pixels: with the row icon the
// desktop fonts here would cut the seconds off.
constexpr ListLayout kLayouts[kLogListCount] = {
    {"logAll", {{"Time", 80}, {"Message", 665}}, 2, 2},
    {"logKills", {{"Time", 80}, {"Killer", 260}, {"Killed", 260}, {"Weapon", 145}}, 4, 3},
    {"logMessages", {{"Time", 80}, {"Speaker", 150}, {"Said", 515}}, 3, 4},
    {"logVars", {{"Time", 80}, {"Var", 300}, {"Value", 365}}, 3, 4},
    {"logAdmin", {{"Time", 80}, {"Message", 665}}, 2, 4},
};

LogListKind KindOf(void* context) { return static_cast<CRconLogListPage*>(context)->Kind(); }

const char* CellText(void* context, CSortListCtrl*, int, int column, void* record) {
  return CSortListCtrl::StoreDisplayText(LogCellText(KindOf(context), *static_cast<LogEvent*>(record), column));
}

int RowImage(void* context, CSortListCtrl*, int, void* record) {
  const CPlayerTable* players = static_cast<const CPlayerTable*>(
      static_cast<CRconLogListPage*>(context)->List()->m_playerMenu.playerTable);
  return LogRowImage(*static_cast<LogEvent*>(record), players ? players->Database() : nullptr);
}

bool CellColor(void* context, CSortListCtrl*, int, int column, void* record, uint32_t* text, uint32_t* back) {
  LogCellColors(KindOf(context), *static_cast<LogEvent*>(record), column, text, back);
  return true;
}

int Compare(void* first, void* second, CSortListCtrl* list, void* context) {
  return CompareLogEvents(*static_cast<LogEvent*>(first), *static_cast<LogEvent*>(second), KindOf(context),
                          list->GetSortColumn(), list->IsSortAscending() != 0);
}
}  // namespace

CRconLogListPage::CRconLogListPage(LogListKind kind, CRconSession& session, QWidget* parent)
    : QWidget(parent), m_session(session), m_filter(kind) {
  const ListLayout& layout = kLayouts[static_cast<int>(kind)];
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 4, 4, 4);
  const auto boxes = LogFilterBoxes(kind);
  if (!boxes.empty()) {
    // Eight boxes do not stand in one column in the page's height: two
    // columns, filled top to bottom.
    auto* column = new QGridLayout;
    column->setVerticalSpacing(0);
    const int rows = static_cast<int>((boxes.size() + 1) / 2);
    for (size_t i = 0; i < boxes.size(); ++i) {
      auto* box = new QCheckBox(boxes[i].text, this);
      box->setObjectName(QString("%1Box%2").arg(layout.name).arg(i));
      m_boxes.push_back(box);
      column->addWidget(box, static_cast<int>(i) % rows, static_cast<int>(i) / rows);
      const int index = static_cast<int>(i);
      connect(box, &QCheckBox::clicked, this, [this, index] {
        if (index == 0 && m_filter.NoneIndex() >= 0) OnAll();
        else if (index == m_filter.NoneIndex()) OnNone();
        else OnFilterChanged();
      });
    }
    column->setRowStretch(rows, 1);
    row->addLayout(column);
  }
  m_list = new CSortListCtrl(1, this);
  m_list->setObjectName(layout.name);
  for (int c = 0; c < layout.columnCount; ++c)
    m_list->InsertColumn(c, layout.columns[c].heading, CSortListCtrl::AlignLeft, layout.columns[c].width);
  m_list->SetSingleSelection(true);
  m_list->SetTextCallback(CellText, this);
  m_list->SetImageCallback(RowImage, this);
  m_list->SetColorCallback(CellColor, this);
  m_list->SetImageList(PlayerListIcons());
  // The Vars list keeps the list's own order (all rows equal): arrival order.
  if (kind != LogListKind::Vars) m_list->SetCompareFunction(Compare, this);
  // Column 0 descending: arrival order, oldest first.
  m_list->SortByColumn(0, false);
  SortListPlayerMenuState& menu = m_list->m_playerMenu;
  menu.rconAllowed = 1;
  menu.listKind = layout.menuKind;
  menu.playerTable = &session.PlayerTable();
  menu.rconSocket = &session.Socket();
  m_clipboard = std::make_unique<QtClipboard>();
  m_commands = std::make_unique<CPlayerCommands>(session, *m_clipboard, session.PlayerTable().Database());
  m_commands->hooks.repaintList = [this] { m_list->RedrawAll(); };
  m_commands->hooks.runRestrictDialog = [this]() -> std::optional<RestrictChoice> {
    CRestrictMenuDlg dlg(this);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.Choice();
  };
  m_list->SetRowMenuCallback(
      [](void* context, CSortListCtrl*, int, void* record, int x, int y) {
        static_cast<CRconLogListPage*>(context)->OnRowMenu(static_cast<LogEvent*>(record), x, y);
      },
      this);
  row->addWidget(m_list, 1);
  connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { NotePick(); });
  connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { NotePick(); });
  ShowBoxes();
  EnableKindBoxes();
}

CRconLogListPage::~CRconLogListPage() = default;

void CRconLogListPage::OnRowMenu(LogEvent* event, int globalX, int globalY) {
  if (!event) return;
  CPlayerTable& table = m_session.PlayerTable();
  const SortListPlayerMenuState& state = m_list->m_playerMenu;
  const int column = m_list->columnAt(m_list->viewport()->mapFromGlobal(QPoint(globalX, globalY)).x());
  PlayerRow* player =
      ClickNamesSecondPlayer(state.listKind, column) && event->player2 ? event->player2 : event->player1;
  // Everything the commands need is copied now: the event may be recycled
  // while the menu is open.
  PlayerMenuContext ctx;
  ctx.listKind = state.listKind;
  ctx.rconAllowed = state.rconAllowed != 0;
  ctx.connected = m_session.State() == RconState::Ready;
  ctx.adminMod = table.adminModPresent != 0;
  ctx.clanMod = table.clanModPresent != 0;
  if (player) FillMenuContext(ctx, *player, table);
  ctx.eventKind = event->kind;
  ctx.eventTime = event->time;
  ctx.eventText = event->text;
  ctx.extraText = event->extra;
  ctx.wholeLine = event->line;
  const int id = ExecPlayerMenu(BuildPlayerMenu(ctx, table.Database()), QPoint(globalX, globalY), this);
  if (id != 0) m_commands->Run(id, ctx);
}

QCheckBox* CRconLogListPage::FilterBox(int index) const {
  return index >= 0 && index < static_cast<int>(m_boxes.size()) ? m_boxes[static_cast<size_t>(index)] : nullptr;
}

bool CRconLogListPage::InsertEvent(LogEvent& event, int* counter, int rowCount) {
  if (m_session.Settings().m_logReplayRunning || !LogListAccepts(m_filter, event)) return false;
  int row;
  if (counter) {
    row = (*counter)++;
  } else {
    row = m_list->GetItemCount();
    rowCount = 0;
  }
  m_list->InsertOrSetItem(&event, row, rowCount, CSortListCtrl::kImageCallback);
  if (!m_lock) m_list->EnsureVisible(row);
  m_list->m_needsResort = 1;
  return true;
}

void CRconLogListPage::RefillList(const CLogEventStore& store) {
  m_store = &store;
  m_refilling = true;
  m_list->SetRedraw(false);
  int written = 0;
  const int count = m_list->GetItemCount();
  const bool lock = m_lock;
  m_lock = true;  // a refill keeps the scroll position
  for (const auto& event : store.Events()) InsertEvent(*event, &written, count);
  m_lock = lock;
  m_list->DeleteItemsFrom(written);
  m_list->Resort();
  m_list->m_needsResort = 0;
  RestorePick();
  m_list->SetRedraw(true);
  m_refilling = false;
}

// The highlighted row's event, when a row is highlighted and marked.
void CRconLogListPage::NotePick() {
  if (m_refilling) return;
  const auto* event = static_cast<const LogEvent*>(m_list->GetItemData(m_list->GetPickedRow()));
  if (event)
    m_pickedId = event->id;
  else
    m_pickedId.reset();
}

// The refilled rows hold other events at the old places: the highlight and
// mark go back to the picked event, or nowhere when the list no longer shows
// it (the filter hides it, it was recycled).
void CRconLogListPage::RestorePick() {
  int row = -1;
  for (int i = 0, n = m_list->GetItemCount(); m_pickedId && i < n && row < 0; ++i)
    if (static_cast<const LogEvent*>(m_list->GetItemData(i))->id == *m_pickedId) row = i;
  if (row >= 0)
    m_list->SelectRow(row, true);
  else
    m_list->DeselectAll();
}

void CRconLogListPage::RemoveEvent(const LogEvent& event) {
  const int row = m_list->FindItemByData(&event);
  if (row < 0) return;
  // Qt hands the current row of a single-selection list on to a neighbour,
  // highlighted: the user picked this event, not that one.
  if (row == m_list->GetSelectionMark()) m_list->DeselectAll();
  m_list->DeleteItem(row);
}

void CRconLogListPage::RemoveAllRows() { m_list->DeleteAllItemsNoFlicker(); }

void CRconLogListPage::OnSetActive() {
  if (m_list->m_needsResort) m_list->Resort();
  m_list->m_needsResort = 0;
}

void CRconLogListPage::ReadBoxes() {
  for (size_t i = 0; i < m_boxes.size(); ++i) m_filter.box[i] = m_boxes[i]->isChecked();
}

void CRconLogListPage::ShowBoxes() {
  for (size_t i = 0; i < m_boxes.size(); ++i) m_boxes[i]->setChecked(m_filter.box[i]);
}

void CRconLogListPage::EnableKindBoxes() {
  for (size_t i = 0; i < m_boxes.size(); ++i)
    if (m_filter.IsKindBox(static_cast<int>(i))) m_boxes[i]->setEnabled(!m_filter.AllOn());
}

void CRconLogListPage::OnFilterChanged() {
  ReadBoxes();
  EnableKindBoxes();
  if (m_store) RefillList(*m_store);
}

void CRconLogListPage::OnAll() {
  ReadBoxes();
  m_filter.ApplyAll();
  ShowBoxes();
  OnFilterChanged();
}

void CRconLogListPage::OnNone() {
  ReadBoxes();
  m_filter.ApplyNone();
  ShowBoxes();
  OnFilterChanged();
}
