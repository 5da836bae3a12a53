#include "rcon/ui/RconVarsPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ServerRecord.h"
#include "core/ServerTable.h"
#include "platform/ui/TextCodec.h"
#include "rcon/RconSession.h"

namespace {
// The edits' labels, by text variable.
const char* const kEditLabels[CRconVars::kCount - 1] = {"Gravity",    "Dev:",     "Timelimit",
                                                        "Timeleft",   "C4 Timer", "Round Time",
                                                        "Buy Time",   "Freeze Time", "mp_hostagepenalty"};
// Counter-Strike only: check boxes 1, 3, 4, 5, 6 and edits 4 to 8.
constexpr bool kCsCheck[CRconVars::kCount] = {false, true, false, true, true, true, true, false, false, false};
constexpr bool kCsEdit[CRconVars::kCount - 1] = {false, false, false, false, true, true, true, true, true};
}  // namespace

CRconVarsPage::CRconVarsPage(CRconSession& session, QWidget* parent) : QWidget(parent), m_session(session) {
  auto* layout = new QHBoxLayout(this);
  auto* mapVars = new QGroupBox("Map Vars", this);
  auto* grid = new QGridLayout(mapVars);
  for (int i = 0; i < CRconVars::kCount; ++i) {
    m_checks[i] = new QCheckBox(CRconVars::kCheckNames[i], this);
    m_checks[i]->setObjectName(QString("var_") + CRconVars::kCheckNames[i]);
  }
  for (int i = 0; i < CRconVars::kCount - 1; ++i) {
    m_edits[i] = new QLineEdit(this);
    m_edits[i]->setObjectName(QString("var_") + CRconVars::kTextNames[i]);
  }
  m_matrix = new QLineEdit(this);
  m_matrix->setEnabled(false);
  // The eight "mp_" check boxes, then the edits with their labels.
  for (int i = 0; i < 8; ++i) grid->addWidget(m_checks[i], i % 4, i / 4);
  const int editOrder[] = {2, 3, 5, 6, 7, 4, -1, 0, 8};
  int row = 0;
  for (int index : editOrder) {
    const int r = row % 5, c = 2 + (row / 5) * 2;
    if (index < 0) {
      grid->addWidget(new QLabel("Matrix", this), r, c);
      grid->addWidget(m_matrix, r, c + 1);
    } else {
      grid->addWidget(new QLabel(kEditLabels[index], this), r, c);
      grid->addWidget(m_edits[index], r, c + 1);
    }
    ++row;
  }
  layout->addWidget(mapVars, 1);

  auto* side = new QVBoxLayout;
  side->addWidget(m_checks[8]);
  side->addWidget(m_checks[9]);
  auto* dev = new QHBoxLayout;
  dev->addWidget(new QLabel(kEditLabels[1], this));
  dev->addWidget(m_edits[1]);
  side->addLayout(dev);
  m_setPassword = new QPushButton("Set password", this);
  m_clearPassword = new QPushButton("Clear password", this);
  m_restart1 = new QPushButton("Restart round 1", this);
  m_restart = new QPushButton("Restart round ...", this);
  m_apply = new QPushButton("Apply", this);
  m_refresh = new QPushButton("Refresh", this);
  m_apply->setObjectName("varsApply");
  m_refresh->setObjectName("varsRefresh");
  for (QPushButton* b : {m_setPassword, m_clearPassword, m_restart1, m_restart, m_apply, m_refresh})
    side->addWidget(b);
  side->addStretch(1);
  layout->addLayout(side);

  m_vars.readControls = [this] { ReadControls(); };
  m_vars.showFields = [this] { ShowFields(); };
  m_vars.joinPassword = [this] {
    const CRconGeneral& g = m_session.General();
    const ServerRecord* r = g_serverTable ? g_serverTable->Find(g.serverIp, g.serverPort) : nullptr;
    return r ? r->joinPassword : std::string();
  };
  m_vars.storeJoinPassword = [this](const std::string& password) {
    const CRconGeneral& g = m_session.General();
    if (ServerRecord* r = g_serverTable ? g_serverTable->Find(g.serverIp, g.serverPort) : nullptr)
      r->joinPassword = password;
  };
  connect(m_refresh, &QPushButton::clicked, this, [this] { m_vars.Refresh(); });
  connect(m_apply, &QPushButton::clicked, this, [this] { m_vars.Apply(); });
  connect(m_setPassword, &QPushButton::clicked, this, [this] { m_vars.OnSetPassword(); });
  connect(m_clearPassword, &QPushButton::clicked, this, [this] { m_vars.OnClearPassword(); });
  connect(m_restart1, &QPushButton::clicked, this, [this] { m_vars.OnRestartRound1(); });
  connect(m_restart, &QPushButton::clicked, this, [this] { m_vars.OnRestartRound(); });
  m_session.ReaderSet().Set(RconReaderSet::Vars, &m_vars);
  ApplyControls(ComputeRconControls({}));
}

CRconVarsPage::~CRconVarsPage() { m_session.ReaderSet().Release(RconReaderSet::Vars, &m_vars); }

void CRconVarsPage::ReadControls() {
  for (int i = 0; i < CRconVars::kCount; ++i) m_vars.checkValues[i] = m_checks[i]->isChecked() ? 1 : 0;
  for (int i = 0; i < CRconVars::kCount - 1; ++i) m_vars.textValues[i] = FromQString(m_edits[i]->text());
}

void CRconVarsPage::ShowFields() {
  for (int i = 0; i < CRconVars::kCount; ++i) m_checks[i]->setChecked(m_vars.checkValues[i] != 0);
  for (int i = 0; i < CRconVars::kCount - 1; ++i) m_edits[i]->setText(ToQString(m_vars.textValues[i]));
}

void CRconVarsPage::ApplyControls(const RconControlStates& s) {
  using C = RconControl;
  m_refresh->setEnabled(s[C::VarsRefresh]);
  m_setPassword->setEnabled(s[C::VarsSetPassword]);
  m_clearPassword->setEnabled(s[C::VarsClearPassword]);
  m_restart1->setEnabled(s[C::VarsRestartRound1]);
  m_restart->setEnabled(s[C::VarsRestartRound]);
  m_apply->setEnabled(s[C::VarsApply]);
  for (int i = 0; i < CRconVars::kCount; ++i)
    if (kCsCheck[i]) m_checks[i]->setEnabled(s[C::VarsCsSettings]);
  for (int i = 0; i < CRconVars::kCount - 1; ++i)
    if (kCsEdit[i]) m_edits[i]->setEnabled(s[C::VarsCsSettings]);
}
