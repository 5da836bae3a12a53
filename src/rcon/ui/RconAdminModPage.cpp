#include "rcon/ui/RconAdminModPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <span>

#include "base/ComboHistory.h"
#include "controls/HistoryComboBox.h"
#include "core/SettingsRecord.h"
#include "platform/ui/TextCodec.h"
#include "rcon/RconSession.h"

namespace {
QComboBox* ColorCombo(QWidget* parent, const char* name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  for (const char* word : CRconAdminMod::kColorWords) combo->addItem(word);
  return combo;
}
}  // namespace

CRconAdminModPage::CRconAdminModPage(CRconSession& session, QWidget* parent) : QWidget(parent), m_session(session) {
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* id = new QHBoxLayout;
  id->addWidget(new QLabel("Admin ID", this));
  m_adminId = new QLineEdit(this);
  m_adminId->setObjectName("adminId");
  id->addWidget(m_adminId);
  left->addLayout(id);
  left->addStretch(1);
  m_voteRestart = new QPushButton("Vote for restart round", this);
  m_voteRestart->setObjectName("adminVoteRestart");
  left->addWidget(m_voteRestart);
  auto* fun = new QGroupBox(this);
  auto* funLayout = new QVBoxLayout(fun);
  m_funMode = new QCheckBox("Fun Mode", this);
  m_funMode->setObjectName("adminFunMode");
  m_disco = new QPushButton("admin_disco", this);
  funLayout->addWidget(m_funMode);
  funLayout->addWidget(m_disco);
  left->addWidget(fun);
  layout->addLayout(left);

  auto* actions = new QGroupBox("Actions", this);
  auto* grid = new QGridLayout(actions);
  CSettingsRecord& s = m_session.Settings();
  const struct {
    Line line;
    const char* label;
    const char* name;
    std::string* history;
  } rows[] = {{AdminSay, "Admin Say", "adminSay", s.m_rcon_Asay},   {AdminChat, "Admin Chat", "adminChat", s.m_rcon_Achat},
              {CenterSay, "Center Say", "centerSay", s.m_rcon_Acsay}, {TypeSay, "Type Say", "typeSay", s.m_rcon_Atsay},
              {VoteSay, "Vote Say", "voteSay", s.m_rcon_Avsay},       {AdminCmd, "Admin Cmd", "adminCmd", s.m_rcon_Acmd}};
  int r = 0;
  for (const auto& row : rows) {
    LineWidgets& w = m_lines[row.line];
    w.page = this;
    w.line = row.line;
    w.history = row.history;
    w.combo = new CHistoryComboBox(this);
    w.combo->setObjectName(row.name);
    w.combo->prompt = &m_session.GetPrompt();
    w.combo->callbackData = &w;
    w.combo->enterCallback = [](void* data) {
      auto* line = static_cast<LineWidgets*>(data);
      line->page->Send(line->line);
    };
    FillComboFromHistory(*w.combo, std::span<const std::string>(w.history, 20));
    w.combo->setEditText({});
    w.send = new QPushButton("Send", this);
    w.send->setObjectName(QString(row.name) + "Send");
    grid->addWidget(new QLabel(row.label, this), r, 0);
    grid->addWidget(w.combo, r, 1);
    grid->addWidget(w.send, r, 2);
    const Line line = row.line;
    connect(w.send, &QPushButton::clicked, this, [this, line] { Send(line); });
    ++r;
  }
  m_identify = new QCheckBox("Identify", this);
  m_identify->setObjectName("adminIdentify");
  grid->addWidget(m_identify, 0, 3, 2, 1);
  m_centerColor = ColorCombo(this, "centerColor");
  m_typeColor = ColorCombo(this, "typeColor");
  grid->addWidget(m_centerColor, 2, 3);
  grid->addWidget(m_typeColor, 3, 3);
  grid->setColumnStretch(1, 1);
  layout->addWidget(actions, 1);

  m_admin.readControls = [this] { ReadControls(); };
  m_admin.showFields = [this] { ShowFields(); };
  m_session.ReaderSet().Set(RconReaderSet::AdminMod, &m_admin);
  m_admin.LoadSettings();

  connect(m_voteRestart, &QPushButton::clicked, this, [this] { m_admin.OnVoteRestartRound(); });
  connect(m_funMode, &QCheckBox::clicked, this, [this] { m_admin.OnFunMode(); });
  connect(m_disco, &QPushButton::clicked, this, [this] { m_admin.OnAdminDisco(); });
  connect(m_identify, &QCheckBox::clicked, this, [this] { m_admin.OnFieldChanged(); });
  connect(m_adminId, &QLineEdit::textEdited, this, [this] { m_admin.OnFieldChanged(); });
  ApplyControls(ComputeRconControls({}));
}

CRconAdminModPage::~CRconAdminModPage() { m_session.ReaderSet().Release(RconReaderSet::AdminMod, &m_admin); }

void CRconAdminModPage::Send(Line line) {
  LineWidgets& w = m_lines[line];
  const CRconAdminMod::TextSource take = [&w] {
    return AddComboHistory(w.combo, std::span<std::string>(w.history, 20), 0);
  };
  switch (line) {
    case AdminSay: m_admin.OnAdminSay(take); break;
    case AdminChat: m_admin.OnAdminChat(take); break;
    case CenterSay: m_admin.OnCenterSay(take); break;
    case TypeSay: m_admin.OnTypeSay(take); break;
    case VoteSay: m_admin.OnVoteSay(take); break;
    case AdminCmd: m_admin.OnAdminCmd(take); break;
    case LineCount: break;
  }
}

void CRconAdminModPage::hideEvent(QHideEvent* event) {
  m_admin.StorePageSettings();
  QWidget::hideEvent(event);
}

void CRconAdminModPage::ReadControls() {
  m_admin.adminId = FromQString(m_adminId->text());
  m_admin.identify = m_identify->isChecked() ? 1 : 0;
  m_admin.funMode = m_funMode->isChecked() ? 1 : 0;
  m_admin.centerColor = m_centerColor->currentIndex();
  m_admin.typeColor = m_typeColor->currentIndex();
}

void CRconAdminModPage::ShowFields() {
  m_adminId->setText(ToQString(m_admin.adminId));
  m_identify->setChecked(m_admin.identify != 0);
  m_funMode->setChecked(m_admin.funMode != 0);
  auto select = [](QComboBox* combo, int index) {
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
  };
  select(m_centerColor, m_admin.centerColor);
  select(m_typeColor, m_admin.typeColor);
}

void CRconAdminModPage::ApplyControls(const RconControlStates& s) {
  using C = RconControl;
  for (Line line : {AdminSay, AdminChat, CenterSay, TypeSay, VoteSay}) m_lines[line].send->setEnabled(s[C::AdminSaySends]);
  m_lines[AdminCmd].send->setEnabled(s[C::AdminCmdSend]);
  m_voteRestart->setEnabled(s[C::AdminVoteRestart]);
  m_funMode->setEnabled(s[C::AdminFunMode]);
  m_disco->setEnabled(s[C::AdminDisco]);
}
