#include "rcon/ui/ServerGuardDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/SettingsRecord.h"
#include "platform/ui/QtPrompt.h"
#include "platform/ui/TextCodec.h"
#include "rcon/ui/GuardRuleDlg.h"
#include "platform/ui/WindowFit.h"

CServerGuardDlg::CServerGuardDlg(CSettingsRecord& settings, QWidget* parent, Prompt* prompt, GuardSoundPlayer* sounds)
    : QDialog(parent), m_settings(settings), m_prompt(prompt), m_sounds(sounds) {
  setObjectName("serverGuardDlg");
  setWindowTitle("Server Guard");
  auto* layout = new QVBoxLayout(this);
  m_list = new QTreeWidget(this);
  m_list->setObjectName("guardRules");
  m_list->setRootIsDecorated(false);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setHeaderLabels({"Word", "Message", "Command"});
  m_list->setColumnWidth(0, 80);
  m_list->setColumnWidth(1, 100);
  m_list->setColumnWidth(2, 120);
  layout->addWidget(m_list, 1);
  m_enable = new QCheckBox("Enable Server Guard", this);
  m_enable->setObjectName("guardEnable");
  layout->addWidget(m_enable);
  auto* buttons = new QHBoxLayout;
  m_new = new QPushButton("New Rule", this);
  m_edit = new QPushButton("Edit Rule", this);
  m_delete = new QPushButton("Delete Rule", this);
  m_ok = new QPushButton("OK", this);
  auto* cancel = new QPushButton("Cancel", this);
  for (QPushButton* b : {m_new, m_edit, m_delete}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(m_ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  ResizeWithinScreen(this, {560, 260});

  connect(m_enable, &QCheckBox::clicked, this, [this] { OnEnableServerGuard(); });
  connect(m_new, &QPushButton::clicked, this, [this] { OnNewRule(); });
  connect(m_edit, &QPushButton::clicked, this, [this] { OnEditRule(); });
  connect(m_delete, &QPushButton::clicked, this, [this] { OnDeleteRule(); });
  connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_list, &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem* item, int column) { OnRuleItemChanged(item, column); });
}

CServerGuardDlg::~CServerGuardDlg() = default;

void CServerGuardDlg::InitDialog() {
  m_initialised = true;
  guardEnabled = m_settings.m_rcon_flags & 1;
  FillRuleList(rules);
  m_enable->setChecked(guardEnabled != 0);
}

int CServerGuardDlg::exec() {
  if (!m_initialised) InitDialog();
  return QDialog::exec();
}

void CServerGuardDlg::SetRowTexts(QTreeWidgetItem* item, const std::string& word, const std::string& message,
                                  const std::string& command) {
  const QSignalBlocker block(m_list);
  item->setText(0, ToQString(word));
  item->setText(1, ToQString(message));
  item->setText(2, ToQString(command));
}

void CServerGuardDlg::FillRuleList(const GuardRule* head) {
  const QSignalBlocker block(m_list);
  for (const GuardRule* r = head; r; r = r->next) {
    auto* item = new QTreeWidgetItem(m_list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, r->enabled ? Qt::Checked : Qt::Unchecked);
    SetRowTexts(item, r->word, r->message, r->command);
  }
}

void CServerGuardDlg::OnEnableServerGuard() {
  guardEnabled = m_enable->isChecked() ? 1 : 0;
  for (QWidget* w : {static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_new), static_cast<QWidget*>(m_edit),
                     static_cast<QWidget*>(m_delete)})
    w->setEnabled(guardEnabled != 0);
}

bool CServerGuardDlg::RunRuleDialog(CGuardRuleDlg& dialog) {
  dialog.InitDialog();
  if (runRuleDialog) return runRuleDialog(dialog);
  return dialog.exec() == QDialog::Accepted && dialog.okResult == 1;
}

void CServerGuardDlg::OnNewRule() {
  CGuardRuleDlg dialog(this, m_prompt, m_sounds);
  dialog.caption = "New Server Guard Rule";
  if (!RunRuleDialog(dialog)) return;
  auto* rule = new GuardRule;
  rule->word = dialog.word;
  rule->message = GuardMessageForIndex(dialog.messageIndex);
  rule->command = dialog.command;
  rule->enabled = 1;
  GuardRule** tail = &rules;
  while (*tail) tail = &(*tail)->next;
  *tail = rule;
  const QSignalBlocker block(m_list);
  auto* item = new QTreeWidgetItem(m_list);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(0, Qt::Checked);
  SetRowTexts(item, rule->word, rule->message, rule->command);
}

bool CServerGuardDlg::SameTexts(const GuardRule& rule, QTreeWidgetItem* item) {
  return rule.word == FromQString(item->text(0)) && rule.message == FromQString(item->text(1)) &&
         rule.command == FromQString(item->text(2));
}

GuardRule* CServerGuardDlg::FindRuleForRow(QTreeWidgetItem* item) const {
  GuardRule* last = nullptr;
  for (GuardRule* r = rules; r; r = r->next) {
    if (SameTexts(*r, item)) return r;
    last = r;
  }
  return last;
}

void CServerGuardDlg::OnEditRule() {
  QTreeWidgetItem* item = m_list->currentItem();
  if (!item || !item->isSelected()) return;
  GuardRule* rule = FindRuleForRow(item);
  if (!rule) return;
  CGuardRuleDlg dialog(this, m_prompt, m_sounds);
  dialog.caption = "Edit Server Guard Rule";
  dialog.SetRule(*rule);
  if (!RunRuleDialog(dialog)) return;
  rule->message = GuardMessageForIndex(dialog.messageIndex);
  rule->command = dialog.command;
  rule->word = dialog.word;
  SetRowTexts(item, rule->word, rule->message, rule->command);
}

void CServerGuardDlg::OnDeleteRule() {
  QTreeWidgetItem* item = m_list->currentItem();
  if (!item || !item->isSelected() || !rules) return;
  if (!rules->next) {
    FreeGuardRules(rules);
    rules = nullptr;
  } else {
    GuardRule* victim = FindRuleForRow(item);
    GuardRule** link = &rules;
    while (*link && *link != victim) link = &(*link)->next;
    if (*link) {
      *link = victim->next;
      victim->next = nullptr;
      FreeGuardRules(victim);
    }
  }
  delete item;
}

void CServerGuardDlg::OnRuleItemChanged(QTreeWidgetItem* item, int column) {
  if (!item || column != 0) return;
  GuardRule* rule = FindRuleForRow(item);
  const int checked = item->checkState(0) == Qt::Checked ? 1 : 0;
  if (rule && SameTexts(*rule, item) && rule->enabled != checked) rule->enabled = checked;
}

void CServerGuardDlg::OnOK() {
  // A list the stored text cannot hold would lose its last rule on saving.
  const std::string error = GuardListError(rules);
  if (!error.empty()) {
    QtPrompt boxes(this);
    Prompt& prompt = m_prompt ? *m_prompt : boxes;
    prompt.Message(error, "Error", PromptIcon::Error);
    return;
  }
  FreeGuardRules(m_settings.m_guardRules);
  m_settings.m_guardRules = ParseGuardRules(SerializeGuardRules(rules));
  guardEnabled = m_enable->isChecked() ? 1 : 0;
  if (guardEnabled) m_settings.m_rcon_flags |= 1;
  else m_settings.m_rcon_flags &= ~1;
  accept();
}
