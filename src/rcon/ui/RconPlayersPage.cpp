#include "rcon/ui/RconPlayersPage.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

#include "controls/SortListCtrl.h"
#include "core/SettingsRecord.h"
#include "platform/ui/QtClipboard.h"
#include "platform/ui/TextCodec.h"
#include "rcon/PlayerCommands.h"
#include "rcon/PlayerListCells.h"
#include "rcon/PlayerTable.h"
#include "rcon/RconSession.h"
#include "rcon/ui/PlayerMenuQt.h"
#include "rcon/ui/RestrictMenuDlg.h"

namespace {
CRconPlayersPage* Page(void* context) { return static_cast<CRconPlayersPage*>(context); }

// Sets the group's frame so that its contents rectangle is `innerHeight`
// tall; returns that rectangle in the parent's coordinates.
QRect PlaceGroup(QGroupBox* group, int x, int y, int width, int innerHeight) {
  const QMargins frame = group->contentsMargins();
  group->setGeometry(x, y, width, innerHeight + frame.top() + frame.bottom());
  return group->geometry().marginsRemoved(frame);
}

QPushButton* MakeButton(const char* text, QWidget* parent, const char* name) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->adjustSize();
  return b;
}
}  // namespace

CRconPlayersPage::CRconPlayersPage(CRconSession& session, QComboBox* sayTargets, QWidget* parent)
    : QWidget(parent), m_session(session), m_logic(session.Players()) {
  setObjectName("rconPlayersPage");
  CPlayerTable& table = session.PlayerTable();
  m_clipboard = std::make_unique<QtClipboard>();
  m_commands = std::make_unique<CPlayerCommands>(session, *m_clipboard, nullptr);
  m_commands->hooks.repaintList = [this] { RepaintList(); };
  m_commands->hooks.runRestrictDialog = [this]() -> std::optional<RestrictChoice> {
    CRestrictMenuDlg dlg(this);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.Choice();
  };
  if (sayTargets) {
    m_sayTargets = std::make_unique<QtSayTargetCombo>(sayTargets);
    table.sayTargets[0] = m_sayTargets.get();
  }

  m_list = new CSortListCtrl(1, this);
  m_list->setObjectName("rconPlayerList");
  // "Default column widths" restores the record's built-in widths.
  CSettingsRecord& s = session.Settings();
  const std::span<const int> defaults(s.m_defPlayerListColumsRcon, RconPlayerColumn::Count);
  for (int c = 0; c < RconPlayerColumn::Count; ++c)
    m_list->InsertColumn(c, kPlayerColumnNames[c], CSortListCtrl::AlignLeft, std::abs(defaults[c]));
  m_list->SetSingleSelection(true);
  if (s.m_PlayerListColumsRcon1[0] == 0 && s.m_PlayerListColumsRcon1[1] == 0)
    std::copy(defaults.begin(), defaults.end(), s.m_PlayerListColumsRcon1);
  m_list->SetColumnLayout(std::span<int>(s.m_PlayerListColumsRcon1, RconPlayerColumn::Count), 1, defaults,
                          RconPlayerColumn::Count);
  // The stored widths stay the old ones; a userid or WonID of 10 digits and
  // a time of hours show whole all the same.
  m_list->FitColumnToText(RconPlayerColumn::Id, "4294967295");
  m_list->FitColumnToText(RconPlayerColumn::WonId, "4294967295");
  m_list->FitColumnToText(RconPlayerColumn::Time, "99:59:59");
  m_list->m_playerMenu.listKind = 1;
  m_list->m_playerMenu.rconAllowed = 1;
  m_list->m_playerMenu.playerTable = &table;
  m_list->m_playerMenu.rconSocket = &session.Socket();
  m_list->SetTextCallback(
      [](void* ctx, CSortListCtrl*, int, int column, void* record) -> const char* {
        if (!record) return nullptr;
        return CSortListCtrl::StoreDisplayText(
            PlayerCellText(*static_cast<PlayerRow*>(record), column, Page(ctx)->m_session.PlayerTable()));
      },
      this);
  m_list->SetColorCallback(
      [](void* ctx, CSortListCtrl*, int, int column, void* record, uint32_t* text, uint32_t* back) {
        if (!record) return false;
        CRconPlayersPage* page = Page(ctx);
        return PlayerCellColors(*static_cast<PlayerRow*>(record), column, page->m_logic.pageClock,
                                page->m_session.PlayerTable().Database(), text, back);
      },
      this);
  m_list->SetCompareFunction(
      [](void* a, void* b, CSortListCtrl* list, void* ctx) {
        return ComparePlayerTableRows(*static_cast<PlayerRow*>(a), *static_cast<PlayerRow*>(b), list->GetSortColumn(),
                                      list->IsSortAscending() != 0, Page(ctx)->m_session.PlayerTable());
      },
      this);
  m_list->SetRowMenuCallback(
      [](void* ctx, CSortListCtrl*, int row, void*, int x, int y) { Page(ctx)->OnRowMenu(row, x, y); }, this);
  connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (!m_logic.refilling) NoteSelectedPlayer();
            if (current.isValid()) m_logic.OnPlayerSelected(static_cast<PlayerRow*>(m_list->GetItemData(current.row())));
          });
  // The user's pick is noted with its ids as they are now (a refill notes
  // its own re-selection). A mouse click moves the mark before it selects:
  // the buttons follow the selection itself.
  connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (m_logic.refilling) return;
    NoteSelectedPlayer();
    m_session.General().RefreshConnectionState();
  });

  m_updateGroup = new QGroupBox("Update", this);
  m_banGroup = new QGroupBox("Ban", this);
  m_adminGroup = new QGroupBox("Admin Mod", this);
  m_update = MakeButton("Update", this, "playersUpdate");
  m_autoUpdate = new QCheckBox("update every ", this);
  m_interval = new QLineEdit(this);
  m_interval->setFixedWidth(30);
  m_seconds = new QLabel("Seconds", this);
  m_kick = MakeButton("Kick", this, "playersKick");
  m_banIp = MakeButton("Bann IP", this, "playersBanIp");
  m_banFor = new QLabel("Ban for", this);
  m_minutes = new QLineEdit("0", this);
  m_minutes->setFixedWidth(60);
  m_minutesLabel = new QLabel("minutes", this);
  m_permanent = new QLabel("Use 0 to ban permanently", this);
  m_banId = MakeButton("Bann ID", this, "playersBanId");
  m_banAndKick = new QCheckBox("Ban and kick", this);
  m_banAndKick->setChecked(true);
  m_changeTeam = MakeButton("Change team", this, "playersChangeTeam");
  m_bury = MakeButton("bury", this, "playersBury");
  m_slap = MakeButton("slap", this, "playersSlap");
  m_slay = MakeButton("slay", this, "playersSlay");
  m_voteKick = MakeButton("vote_kick", this, "playersVoteKick");
  for (QPushButton* b : {m_bury, m_slap, m_slay, m_voteKick}) b->setFixedWidth(38);
  m_voteKick->setFixedWidth(70);
  m_infoLabel = new QLabel("Player info:", this);
  m_info = new QLabel(this);
  m_info->setObjectName("playerInfo");
  m_info2 = new QLabel(this);
  for (QWidget* w : std::initializer_list<QWidget*>{m_autoUpdate, m_interval, m_seconds, m_banFor, m_minutes,
                                                   m_minutesLabel, m_permanent, m_banAndKick, m_infoLabel})
    w->adjustSize();
  for (QGroupBox* g : {m_updateGroup, m_banGroup, m_adminGroup}) g->lower();

  connect(m_update, &QPushButton::clicked, this, [this] { m_logic.RequestStatus(); });
  connect(m_kick, &QPushButton::clicked, this, [this] { m_logic.OnKick(); });
  connect(m_banIp, &QPushButton::clicked, this, [this] { m_logic.OnBanIp(); });
  connect(m_banId, &QPushButton::clicked, this, [this] { m_logic.OnBanId(); });
  connect(m_changeTeam, &QPushButton::clicked, this, [this] { m_logic.OnChangeTeam(); });
  connect(m_bury, &QPushButton::clicked, this, [this] { m_logic.OnBury(); });
  connect(m_slap, &QPushButton::clicked, this, [this] { m_logic.OnSlap(); });
  connect(m_slay, &QPushButton::clicked, this, [this] { m_logic.OnSlay(); });
  connect(m_voteKick, &QPushButton::clicked, this, [this] { m_logic.OnVoteKick(); });
  connect(m_banAndKick, &QCheckBox::clicked, this, [this] { m_logic.StorePageSettings(); });
  connect(m_minutes, &QLineEdit::textEdited, this, [this] { m_logic.StorePageSettings(); });
  connect(m_autoUpdate, &QCheckBox::clicked, this, [this](bool on) { m_logic.OnAutoUpdateClicked(on); });

  m_logic.view = this;
  m_logic.Init();
  ApplyControls(ComputeRconControls({}));
}

CRconPlayersPage::~CRconPlayersPage() {
  if (m_logic.view == this) m_logic.view = nullptr;
  CPlayerTable& table = m_session.PlayerTable();
  if (table.sayTargets[0] == m_sayTargets.get()) table.sayTargets[0] = nullptr;
  m_logic.pageReady = false;
  // The list calls back into the page (texts, colours, selection): it goes
  // first, while the page is whole, not with the widget's other children.
  m_list->selectionModel()->disconnect(this);
  delete m_list;
}

bool CRconPlayersPage::ReadControls() {
  m_logic.banMinutes = FromQString(m_minutes->text());
  m_logic.banAndKick = m_banAndKick->isChecked() ? 1 : 0;
  m_logic.intervalText = FromQString(m_interval->text());
  m_logic.autoUpdate = m_autoUpdate->isChecked() ? 1 : 0;
  return true;
}

void CRconPlayersPage::ShowFields() {
  if (m_minutes->text() != ToQString(m_logic.banMinutes)) m_minutes->setText(ToQString(m_logic.banMinutes));
  m_banAndKick->setChecked(m_logic.banAndKick != 0);
  if (!m_interval->hasFocus()) m_interval->setText(ToQString(m_logic.intervalText));
  m_autoUpdate->setChecked(m_logic.autoUpdate != 0);
  m_info->setText(ToQString(m_logic.playerInfo));
}

void CRconPlayersPage::RefillList() {
  CPlayerTable& table = m_session.PlayerTable();
  // Rows are overwritten in place and sorted again: the highlight would stay
  // at its position while another player moves there. The player is noted
  // first and selected again afterwards.
  NoteSelectedPlayer();
  m_list->SetRedraw(false);
  const int count = m_list->GetItemCount();
  int filled = 0;
  for (int i = table.RowCount() - 1; i >= 0; --i) {
    PlayerRow* row = table.Row(i);
    if (!row->Present()) continue;
    m_list->InsertOrSetItem(row, filled, count, PlayerRowImage(*row, table.Database()));
    ++filled;
  }
  m_list->DeleteItemsFrom(filled);
  if (!m_session.Settings().m_logReplayRunning) m_list->Resort();
  SelectNotedPlayer();
  m_list->SetRedraw(true);
}

void CRconPlayersPage::RemoveAllRows() {
  m_list->DeleteAllItemsNoFlicker();
  // The rows are about to be freed: a later row may take the same address.
  m_selectedPlayer = {};
}

void CRconPlayersPage::NoteSelectedPlayer() {
  const PlayerRow* row = SelectedRow();
  if (!row) {
    m_selectedPlayer = {};
    return;
  }
  if (row != m_selectedPlayer.row) m_selectedPlayer = {row, 0, 0};
  // A map start zeroes the userids until the next status; the ids seen last
  // still find the player's new row.
  if (row->userId != 0) m_selectedPlayer.userId = row->userId;
  if (IsUniqueWonId(row->wonId)) m_selectedPlayer.wonId = row->wonId;
}

int CRconPlayersPage::FindNotedPlayer() const {
  const SelectedPlayer& p = m_selectedPlayer;
  if (!p.row) return -1;
  if (const int at = m_list->FindItemByData(p.row); at >= 0) return at;
  // Another row of the same player: only an id no other listed row shares.
  auto only = [this](auto matches) {
    int found = -1;
    for (int r = 0; r < m_list->GetItemCount(); ++r) {
      const auto* row = static_cast<const PlayerRow*>(m_list->GetItemData(r));
      if (!row || !matches(*row)) continue;
      if (found >= 0) return -1;
      found = r;
    }
    return found;
  };
  int at = -1;
  if (p.userId != 0) at = only([&p](const PlayerRow& row) { return row.userId == p.userId; });
  if (at < 0 && p.wonId != 0) at = only([&p](const PlayerRow& row) { return row.wonId == p.wonId; });
  return at;
}

void CRconPlayersPage::SelectNotedPlayer() {
  const bool hadPlayer = m_selectedPlayer.row != nullptr;
  const int at = FindNotedPlayer();
  if (at < 0) {
    m_list->DeselectAll();
    m_selectedPlayer = {};
    // The info line named the player who is gone.
    if (hadPlayer) {
      m_logic.playerInfo.clear();
      m_logic.infoRow = nullptr;
      ShowPlayerInfo();
    }
    return;
  }
  // Selected again where the sort put it, without scrolling the list: the
  // refresh keeps the scroll position.
  const bool autoScroll = m_list->hasAutoScroll();
  m_list->setAutoScroll(false);
  m_list->SelectRow(at, true);
  m_list->setAutoScroll(autoScroll);
  NoteSelectedPlayer();
}

void CRconPlayersPage::UpdateRows(const std::vector<PlayerRow*>& rows, uint32_t changedColumns) {
  CPlayerTable& table = m_session.PlayerTable();
  const int count = m_list->GetItemCount();
  for (int r = 0; r < count; ++r) {
    auto* row = static_cast<PlayerRow*>(m_list->GetItemData(r));
    if (row && std::find(rows.begin(), rows.end(), row) != rows.end())
      m_list->InsertOrSetItem(row, r, count, PlayerRowImage(*row, table.Database()));
  }
  const int sort = m_list->GetSortColumn();
  if (sort >= 0 && sort < 32 && (changedColumns & (1u << sort)) && !m_session.Settings().m_logReplayRunning)
    m_list->Resort();
}

void CRconPlayersPage::RepaintList() { m_list->RedrawAll(); }

void CRconPlayersPage::ShowPlayerInfo() { m_info->setText(ToQString(m_logic.playerInfo)); }

PlayerRow* CRconPlayersPage::SelectedRow() const {
  return static_cast<PlayerRow*>(m_list->GetItemData(m_list->GetPickedRow()));
}

QPushButton* CRconPlayersPage::Button(RconControl c) const {
  switch (c) {
    case RconControl::PlayersUpdate: return m_update;
    case RconControl::PlayersKick: return m_kick;
    case RconControl::PlayersBanId: return m_banId;
    case RconControl::PlayersBanIp: return m_banIp;
    case RconControl::PlayersVoteKick: return m_voteKick;
    case RconControl::PlayersSlap: return m_slap;
    case RconControl::PlayersSlay: return m_slay;
    case RconControl::PlayersBury: return m_bury;
    case RconControl::PlayersChangeTeam: return m_changeTeam;
    default: return nullptr;
  }
}

void CRconPlayersPage::ApplyControls(const RconControlStates& s) {
  for (RconControl c : {RconControl::PlayersUpdate, RconControl::PlayersKick, RconControl::PlayersBanId,
                        RconControl::PlayersBanIp, RconControl::PlayersVoteKick, RconControl::PlayersSlap,
                        RconControl::PlayersSlay, RconControl::PlayersBury, RconControl::PlayersChangeTeam})
    Button(c)->setEnabled(s[c]);
  m_autoUpdate->setEnabled(s[RconControl::PlayersAutoUpdate]);
  m_interval->setEnabled(s[RconControl::PlayersInterval]);
}

void CRconPlayersPage::OnRowMenu(int row, int globalX, int globalY) {
  PlayerRow* player = static_cast<PlayerRow*>(m_list->GetItemData(row));
  if (!player) return;
  CPlayerTable& table = m_session.PlayerTable();
  PlayerMenuContext ctx;
  ctx.listKind = 1;
  ctx.rconAllowed = m_list->m_playerMenu.rconAllowed != 0;
  ctx.connected = PlayerCommandsAllowed(m_session.State());
  ctx.adminMod = m_logic.adminModPresent != 0;
  ctx.clanMod = m_logic.clanModPresent != 0;
  FillMenuContext(ctx, *player, table);
  m_list->m_playerMenu.clickedWonId = ctx.wonId;
  m_list->m_playerMenu.clickedUserId = ctx.userId;
  m_list->m_playerMenu.playerName = ctx.name;
  const int id = ExecPlayerMenu(BuildPlayerMenu(ctx, table.Database()), QPoint(globalX, globalY), this);
  if (id != 0) m_commands->Run(id, ctx);
}

void CRconPlayersPage::ResizeControls(int w, int h) {
  m_list->setGeometry(0, 0, std::max(w - 320, 50), std::max(h - 25, 50));
  m_infoLabel->move(5, h - 15 - m_infoLabel->height() / 2);
  const int L = m_infoLabel->width();
  const int rest = std::max(w - L - 340, 20);
  m_info->setGeometry(L + 10, h - 15 - m_infoLabel->height() / 2, static_cast<int>(0.7 * rest), m_infoLabel->height());
  m_info2->setGeometry(L + 15 + static_cast<int>(0.7 * rest), h - 15 - m_infoLabel->height() / 2,
                       static_cast<int>(0.3 * rest), m_infoLabel->height());
  // Each group's controls stand inside its contents rectangle (below the
  // title, inside the frame), so none crosses a title or a frame line.
  constexpr int kGap = 3;
  const int x = w - 310, width = 305;
  const int buttonH = m_update->height(), editH = m_interval->sizeHint().height();
  for (QLineEdit* e : {m_interval, m_minutes}) e->resize(e->width(), editH);
  auto centreY = [](const QRect& row, QWidget* c) { return row.top() + (row.height() - c->height()) / 2; };

  // One row each for Update and Admin Mod, three for Ban: the page's
  // default height holds the three groups with their titles.
  const int rowH = std::max(buttonH, editH);
  QRect r = PlaceGroup(m_updateGroup, x, 0, width, rowH);
  const int middle = r.left() + 88;
  m_update->move(r.left() + kGap, centreY(r, m_update));
  m_autoUpdate->move(middle, centreY(r, m_autoUpdate));
  m_interval->move(m_autoUpdate->geometry().right() + 1 + kGap, centreY(r, m_interval));
  m_seconds->move(m_interval->geometry().right() + 1 + kGap, centreY(r, m_seconds));

  const int banRowH = rowH;
  r = PlaceGroup(m_banGroup, x, m_updateGroup->geometry().bottom() + 1 + kGap, width,
                 2 * banRowH + m_permanent->height() + 2 * kGap);
  const QRect forRow(r.left(), r.top(), r.width(), banRowH);
  m_banIp->move(r.left() + kGap, centreY(forRow, m_banIp));
  m_minutesLabel->move(r.right() + 1 - kGap - m_minutesLabel->width(), centreY(forRow, m_minutesLabel));
  m_minutes->move(m_minutesLabel->x() - kGap - m_minutes->width(), centreY(forRow, m_minutes));
  m_banFor->move(m_minutes->x() - kGap - m_banFor->width(), centreY(forRow, m_banFor));
  m_permanent->move(r.right() + 1 - kGap - m_permanent->width(), forRow.bottom() + 1 + kGap);
  const QRect idRow(r.left(), m_permanent->geometry().bottom() + 1 + kGap, r.width(), banRowH);
  m_banId->move(r.left() + kGap, centreY(idRow, m_banId));
  m_banAndKick->move(middle, centreY(idRow, m_banAndKick));
  m_kick->move(r.right() + 1 - kGap - m_kick->width(), centreY(idRow, m_kick));

  r = PlaceGroup(m_adminGroup, x, m_banGroup->geometry().bottom() + 1 + kGap, width, buttonH);
  m_changeTeam->move(r.left() + kGap, r.top());
  int right = r.right() + 1 - kGap;
  for (QPushButton* b : {m_voteKick, m_slay, m_slap, m_bury}) {
    right -= b->width();
    b->move(right, r.top());
    right -= 2;
  }
  update();
}

void CRconPlayersPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ResizeControls(event->size().width(), event->size().height());
}

void CRconPlayersPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  m_logic.Activate();
}
