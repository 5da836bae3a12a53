#include "core/ui/AddServerDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Address.h"
#include "platform/Prompt.h"
#include "platform/ui/TextCodec.h"

// Handed between the worker and the dialog: the worker writes the result and
// then sets `done` (release); the dialog reads `done` (acquire) before the rest.
struct CAddServerDlg::Lookup {
  std::string text;
  std::string address;
  uint32_t ip = 0;
  int port = 0;
  bool hostName = false;
  bool ok = false;
  std::atomic<bool> done{false};
};

CAddServerDlg::CAddServerDlg(Resolver& resolver, Prompt& prompt, QWidget* parent)
    : QDialog(parent), m_resolver(resolver), m_prompt(prompt) {
  setWindowTitle("Add a Server");
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(
      "Enter the IP or the dynamic address and the Port of the server which you want to add to the list\n"
      "Example: 10.0.0.1:27015 or my.server.net:27015",
      this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  layout->addWidget(new QLabel("Address:", this));
  m_edit = new QLineEdit(this);
  m_edit->setObjectName("addressEdit");
  layout->addWidget(m_edit);
  m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(m_buttons);
  connect(m_buttons, &QDialogButtonBox::accepted, this, &CAddServerDlg::accept);
  connect(m_buttons, &QDialogButtonBox::rejected, this, &CAddServerDlg::reject);
  m_poll = new QTimer(this);
  m_poll->setInterval(20);
  connect(m_poll, &QTimer::timeout, this, &CAddServerDlg::PollLookup);
}

// Never waits for a look-up: the worker holds its own share of the Lookup and
// uses only the resolver, which its owner keeps for the program's life.
CAddServerDlg::~CAddServerDlg() = default;

std::string CAddServerDlg::DynamicHost() const { return m_hostName ? DynamicHostText(m_entered, m_port) : std::string(); }

void CAddServerDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  m_edit->setFocus();
  raise();
  activateWindow();
}

void CAddServerDlg::accept() {
  if (m_lookup) return;  // a look-up is already running
  m_entered = FromQString(m_edit->text());
  // Dotted addresses need no look-up; only host names go to the worker.
  if (ParseServerAddress(m_entered, &m_address, &m_ip, &m_port, &m_hostName, kDefaultGamePort, true, nullptr)) {
    Finish(true);
    return;
  }
  auto lookup = std::make_shared<Lookup>();
  lookup->text = m_entered;
  m_lookup = lookup;
  SetBusy(true);
  std::thread([lookup, &resolver = m_resolver] {
    lookup->ok = ParseServerAddress(lookup->text, &lookup->address, &lookup->ip, &lookup->port, &lookup->hostName,
                                    kDefaultGamePort, true, &resolver);
    lookup->done.store(true, std::memory_order_release);
  }).detach();
  m_poll->start();
}

void CAddServerDlg::reject() {
  // A look-up still running is abandoned: its result must not accept the
  // dialog later. The worker keeps its own share of the state.
  m_poll->stop();
  if (m_lookup) {
    m_lookup.reset();
    SetBusy(false);
  }
  QDialog::reject();
}

void CAddServerDlg::PollLookup() {
  if (!m_lookup || !m_lookup->done.load(std::memory_order_acquire)) return;
  m_poll->stop();
  std::shared_ptr<Lookup> lookup = std::move(m_lookup);
  SetBusy(false);
  m_address = lookup->address;
  m_ip = lookup->ip;
  m_port = lookup->port;
  m_hostName = lookup->hostName;
  Finish(lookup->ok);
}

void CAddServerDlg::Finish(bool ok) {
  if (ok) {
    QDialog::accept();
    return;
  }
  m_prompt.Ask("Invalid IP Address / Host name!", "Error", PromptButtons::Ok, PromptIcon::Error);
  m_edit->setFocus();
}

void CAddServerDlg::SetBusy(bool busy) {
  m_edit->setEnabled(!busy);
  m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!busy);
  if (busy)
    setCursor(Qt::BusyCursor);
  else
    unsetCursor();
}
