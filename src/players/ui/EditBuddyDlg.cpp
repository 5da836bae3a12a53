#include "players/ui/EditBuddyDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/Prompt.h"
#include "platform/ui/TextCodec.h"
#include "platform/ui/WindowFit.h"
#include "players/BuddyRecord.h"
#include "players/ui/EditNicknameDlg.h"

namespace {
constexpr int kTypeRole = Qt::UserRole;
}

CEditBuddyDlg::CEditBuddyDlg(QWidget* parent, Prompt& prompt, int mode)
    : QDialog(parent), m_prompt(prompt), m_mode(mode) {
  setObjectName("EditBuddyDlg");
  setWindowTitle("Edit Player");
  KeepTitleWhole(this);
  auto* layout = new QHBoxLayout(this);
  list = new QTreeWidget(this);
  list->setObjectName("list1087");
  list->setColumnCount(2);
  list->setHeaderLabels({"Nickname", "Parameters"});
  list->setColumnWidth(0, 150);
  list->setColumnWidth(1, 150);
  list->setRootIsDecorated(false);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->viewport()->installEventFilter(this);
  layout->addWidget(list, 1);
  auto* side = new QVBoxLayout;
  addButton = new QPushButton("Add", this);
  editButton = new QPushButton("Edit", this);
  deleteButton = new QPushButton("Delete", this);
  displayButton = new QPushButton("Display this nick", this);
  for (QPushButton* b : {addButton, editButton, deleteButton, displayButton}) {
    b->setAutoDefault(false);
    side->addWidget(b);
  }
  side->addStretch(1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
  side->addWidget(buttons);
  layout->addLayout(side);
  ResizeWithinScreen(this, {440, 220});
  connect(addButton, &QPushButton::clicked, this, &CEditBuddyDlg::OnAdd);
  connect(editButton, &QPushButton::clicked, this, &CEditBuddyDlg::OnEdit);
  connect(deleteButton, &QPushButton::clicked, this, &CEditBuddyDlg::OnDelete);
  connect(displayButton, &QPushButton::clicked, this, &CEditBuddyDlg::OnDisplayThis);
  connect(list, &QTreeWidget::itemSelectionChanged, this, &CEditBuddyDlg::UpdateButtons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CEditBuddyDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CEditBuddyDlg::reject);
  UpdateButtons();
}

void CEditBuddyDlg::SetBuddy(BuddyRecord* buddy) {
  m_buddy = buddy;
  list->clear();
  if (buddy)
    for (const BuddyNicknameRow& row : BuddyNicknameRows(*buddy)) InsertRow(list->topLevelItemCount(), row);
  UpdateButtons();
}

void CEditBuddyDlg::InsertRow(int at, const BuddyNicknameRow& row) {
  auto* item = new QTreeWidgetItem;
  list->insertTopLevelItem(at, item);
  SetRow(at, row);
}

void CEditBuddyDlg::SetRow(int at, const BuddyNicknameRow& row) {
  QTreeWidgetItem* item = list->topLevelItem(at);
  if (!item) return;
  item->setText(0, ToQString(row.nickname));
  item->setText(1, ToQString(MatchTypeText(row.type)));
  item->setData(0, kTypeRole, row.type);
}

std::vector<BuddyNicknameRow> CEditBuddyDlg::Rows() const {
  std::vector<BuddyNicknameRow> rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = list->topLevelItem(i);
    rows.push_back({FromQString(item->text(0)), item->data(0, kTypeRole).toInt()});
  }
  return rows;
}

int CEditBuddyDlg::SelectedRow() const {
  QTreeWidgetItem* item = list->currentItem();
  if (!item || !item->isSelected()) return -1;
  return list->indexOfTopLevelItem(item);
}

void CEditBuddyDlg::SelectRow(int row) {
  if (QTreeWidgetItem* item = list->topLevelItem(row)) {
    list->setCurrentItem(item);
    item->setSelected(true);
  }
}

void CEditBuddyDlg::UpdateButtons() {
  const bool selected = SelectedRow() >= 0;
  addButton->setEnabled(list->topLevelItemCount() < kBuddyNicknames);
  editButton->setEnabled(selected);
  deleteButton->setEnabled(selected);
  displayButton->setEnabled(selected && SelectedRow() > 0);
}

void CEditBuddyDlg::OnAdd() {
  if (list->topLevelItemCount() >= kBuddyNicknames) return;
  std::string nickname;
  int type = 0;
  if (!CEditNicknameDlg::Edit(this, m_prompt, nickname, type, true)) return;
  InsertRow(0, {nickname, type});
  SelectRow(0);
  UpdateButtons();
}

void CEditBuddyDlg::OnEdit() {
  const int row = SelectedRow();
  if (row < 0) return;
  QTreeWidgetItem* item = list->topLevelItem(row);
  std::string nickname = FromQString(item->text(0));
  int type = item->data(0, kTypeRole).toInt();
  if (CEditNicknameDlg::Edit(this, m_prompt, nickname, type, false)) SetRow(row, {nickname, type});
  UpdateButtons();
}

void CEditBuddyDlg::OnDelete() {
  const int row = SelectedRow();
  if (row < 0) return;
  delete list->takeTopLevelItem(row);
  SelectRow(std::min(row, list->topLevelItemCount() - 1));
  UpdateButtons();
}

void CEditBuddyDlg::OnDisplayThis() {
  const int row = SelectedRow();
  if (row <= 0) return;
  list->insertTopLevelItem(0, list->takeTopLevelItem(row));
  SelectRow(0);
  UpdateButtons();
}

void CEditBuddyDlg::accept() {
  if (list->topLevelItemCount() == 0) {
    m_prompt.Message("You have to spezify at least one nickname!", "Buddys Nicknames", PromptIcon::Error);
    return;
  }
  if (m_buddy) ApplyBuddyNicknameRows(*m_buddy, Rows());
  QDialog::accept();
}

void CEditBuddyDlg::reject() {
  m_buddy = nullptr;
  QDialog::reject();
}

void CEditBuddyDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_opened) return;
  m_opened = true;
  // The nickname dialog opens once this one is on screen.
  if (m_mode == kOpenAdd) QTimer::singleShot(0, this, &CEditBuddyDlg::OnAdd);
  if (m_mode == kOpenEdit && list->topLevelItemCount() > 0) {
    SelectRow(0);
    QTimer::singleShot(0, this, &CEditBuddyDlg::OnEdit);
  }
}

bool CEditBuddyDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (QTreeWidgetItem* item = list->itemAt(mouse->position().toPoint())) {
      list->setCurrentItem(item);
      item->setSelected(true);
      OnEdit();
    } else {
      OnAdd();
    }
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool CEditBuddyDlg::Edit(QWidget* parent, Prompt& prompt, BuddyRecord& buddy, int mode) {
  CEditBuddyDlg dlg(parent, prompt, mode);
  dlg.SetBuddy(&buddy);
  return dlg.exec() == QDialog::Accepted;
}
