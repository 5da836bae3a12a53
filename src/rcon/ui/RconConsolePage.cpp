#include "rcon/ui/RconConsolePage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/ComboHistory.h"
#include "controls/HistoryComboBox.h"
#include "core/SettingsRecord.h"
#include "platform/ui/TextCodec.h"
#include "rcon/RconConsole.h"
#include "rcon/RconSession.h"
#include "rcon/ui/RconConsoleOutput.h"


CRconConsolePage::CRconConsolePage(CRconSession& session, QWidget* parent) : QWidget(parent), m_session(session) {
  auto* layout = new QVBoxLayout(this);
  m_output = new CRconConsoleOutput(this);
  m_output->setObjectName("rconConsoleOutput");
  m_output->SetFocusAllowed(true);  // its text can be selected and copied
  layout->addWidget(m_output, 1);
  auto* bottom = new QHBoxLayout;
  m_prefix = new QComboBox(this);
  m_prefix->setMinimumWidth(150);
  // The player table refills this list with its say targets.
  m_prefix->addItem(" ");
  m_prefix->addItem(" say ");
  m_command = new CHistoryComboBox(this);
  m_command->prompt = &m_session.GetPrompt();
  m_command->setObjectName("rconCommand");
  m_send = new QPushButton("Send", this);
  m_clear = new QPushButton("Clear", this);
  bottom->addWidget(m_prefix);
  bottom->addWidget(m_command, 1);
  bottom->addWidget(m_send);
  bottom->addWidget(m_clear);
  layout->addLayout(bottom);

  CSettingsRecord& s = m_session.Settings();
  FillComboFromHistory(*m_command, std::span<const std::string>(s.m_rcon_cmds, 20));
  m_command->callbackData = this;
  // After a send the next command is typed at once: the focus goes back to
  // the command line, whatever had it.
  m_command->enterCallback = [](void* page) {
    auto* console = static_cast<CRconConsolePage*>(page);
    console->OnSend();
    console->m_command->setFocus(Qt::OtherFocusReason);
  };
  connect(m_send, &QPushButton::clicked, this, [this] {
    OnSend();
    m_command->setFocus(Qt::OtherFocusReason);
  });
  connect(m_clear, &QPushButton::clicked, this, [this] { OnClear(); });
  m_session.SetConsole(m_output);
  ApplyControls(ComputeRconControls({}));
}

void CRconConsolePage::OnSend() {
  if (m_session.State() != RconState::Ready) return;
  const std::string typed =
      AddComboHistory(m_command, std::span<std::string>(m_session.Settings().m_rcon_cmds, 50), 0);
  if (typed.empty()) return;
  ConsolePrefix prefix;
  prefix.index = m_prefix->currentIndex();
  prefix.text = FromQString(m_prefix->currentText());
  const QVariant data = m_prefix->currentData();
  bool isNumber = false;
  const int id = data.isValid() ? data.toInt(&isNumber) : -1;
  prefix.isPlayer = isNumber && id > 0;
  prefix.userId = prefix.isPlayer ? static_cast<uint32_t>(id) : 0;
  ConsoleSend(m_session, typed, prefix);
  m_command->lineEdit()->selectAll();
}

void CRconConsolePage::OnClear() { m_output->Clear(); }

void CRconConsolePage::ApplyControls(const RconControlStates& s) {
  m_send->setEnabled(s[RconControl::ConsoleSend]);
  m_prefix->setEnabled(s[RconControl::ConsolePrefix]);
  m_command->setEnabled(s[RconControl::ConsoleCommand]);
}
