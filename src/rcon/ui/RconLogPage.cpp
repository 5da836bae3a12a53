#include "rcon/ui/RconLogPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/ComboHistory.h"
#include "controls/HistoryComboBox.h"
#include "controls/SortListCtrl.h"
#include "core/SettingsRecord.h"
#include "platform/ui/TextCodec.h"
#include "rcon/RconSession.h"
#include "rcon/ui/GuardSoundPlayerQt.h"
#include "rcon/ui/PlayerMenuQt.h"
#include "rcon/ui/RconGeneralPage.h"
#include "rcon/ui/RconLogListPage.h"
#include "rcon/ui/RconSheet.h"

namespace {

std::string Trimmed(std::string s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}
}  // namespace

CRconLogPage::CRconLogPage(CRconSession& session, QWidget* parent) : QWidget(parent), m_session(session) {
  setObjectName("rconLogPage");
  auto* layout = new QVBoxLayout(this);
  m_sheet = new QTabWidget(this);
  m_sheet->setObjectName("logSheet");
  static const char* const kTitles[kLogListCount] = {"All", "Kills", "Messages", "Vars", "Admin"};
  for (int i = 0; i < kLogListCount; ++i) {
    m_pages[static_cast<size_t>(i)] = new CRconLogListPage(static_cast<LogListKind>(i), session, m_sheet);
    m_sheet->addTab(m_pages[static_cast<size_t>(i)], kTitles[i]);
  }
  m_sheet->addTab(new QWidget(m_sheet), "IRC Bot");
  layout->addWidget(m_sheet, 1);

  auto* bottom = new QHBoxLayout;
  m_prefix = new QComboBox(this);
  m_prefix->setObjectName("logSayTarget");
  m_prefix->setMinimumWidth(150);
  // The texts the player table's refills use, so a refill keeps the choice.
  m_prefix->addItem(" ", QVariant::fromValue<int64_t>(0));
  m_prefix->addItem(" say ", QVariant::fromValue<int64_t>(0));
  m_prefix->setCurrentIndex(1);
  m_command = new CHistoryComboBox(this);
  m_command->setObjectName("logCommand");
  m_command->prompt = &session.GetPrompt();
  m_send = new QPushButton("Send", this);
  m_clear = new QPushButton("Clear", this);
  m_lock = new QCheckBox("Lock", this);
  bottom->addWidget(m_prefix);
  bottom->addWidget(m_command, 1);
  bottom->addWidget(m_send);
  bottom->addWidget(m_clear);
  bottom->addWidget(m_lock);
  m_saveStatus = new QLabel(this);
  m_saveStatus->setObjectName("logSaveStatus");
  m_saveStatus->hide();
  layout->addWidget(m_saveStatus);
  layout->addLayout(bottom);

  CSettingsRecord& s = session.Settings();
  FillComboFromHistory(*m_command, std::span<const std::string>(s.m_rcon_logcmds, 20));
  m_command->callbackData = this;
  m_command->enterCallback = [](void* page) { static_cast<CRconLogPage*>(page)->OnSend(); };
  connect(m_send, &QPushButton::clicked, this, [this] { OnSend(); });
  connect(m_clear, &QPushButton::clicked, this, [this] { OnClear(); });
  connect(m_lock, &QCheckBox::clicked, this, [this] { OnLock(); });
  connect(m_sheet, &QTabWidget::currentChanged, this, [this](int index) {
    if (index >= 0 && index < kLogListCount) m_pages[static_cast<size_t>(index)]->OnSetActive();
  });

  m_sayTargets = std::make_unique<QtSayTargetCombo>(m_prefix);
  session.PlayerTable().sayTargets[1] = m_sayTargets.get();
  m_sounds = std::make_unique<QtGuardSoundPlayer>();
  CRconLog& log = session.Log();
  log.guardSounds = m_sounds.get();
  log.SetView(this);
  ShowSaveStatus(log.saveStatus);
  RefillLists();
  ApplyControls(ComputeRconControls({}));
}

CRconLogPage::~CRconLogPage() {
  CRconLog& log = m_session.Log();
  if (log.View() == this) log.SetView(nullptr);
  if (log.guardSounds == m_sounds.get()) log.guardSounds = nullptr;
  if (m_session.PlayerTable().sayTargets[1] == m_sayTargets.get()) m_session.PlayerTable().sayTargets[1] = nullptr;
}

void CRconLogPage::SetBotPage(QWidget* page) {
  if (!page) return;
  QWidget* old = m_sheet->widget(IrcBot);
  m_sheet->removeTab(IrcBot);
  m_sheet->insertTab(IrcBot, page, "IRC Bot");
  delete old;
}

void CRconLogPage::ApplyControls(const RconControlStates& s) {
  m_prefix->setEnabled(s[RconControl::LogPrefix]);
  m_command->setEnabled(s[RconControl::LogCommand]);
  m_send->setEnabled(s[RconControl::LogSend]);
  m_lock->setEnabled(s[RconControl::LogLock]);
}

void CRconLogPage::OnSend() {
  if (m_session.State() != RconState::Ready) return;
  const std::string typed =
      AddComboHistory(m_command, std::span<std::string>(m_session.Settings().m_rcon_logcmds, 50), 0);
  if (typed.empty()) return;
  const int index = m_prefix->currentIndex();
  const int64_t data = index > 0 ? m_prefix->itemData(index).toLongLong() : 0;
  m_session.Log().OnSend(typed, index, Trimmed(FromQString(m_prefix->currentText())), data);
  m_command->lineEdit()->selectAll();
}

void CRconLogPage::OnClear() { m_session.Log().OnClear(); }

void CRconLogPage::OnLock() {
  m_session.Log().lock = m_lock->isChecked() ? 1 : 0;
  for (CRconLogListPage* page : m_pages) page->SetLock(m_lock->isChecked());
}

void CRconLogPage::InsertEvent(LogEvent& event) {
  const uint32_t lists = LogListsForKind(event.kind);
  for (CRconLogListPage* page : m_pages)
    if (lists & LogListBit(page->Kind())) page->InsertEvent(event);
  // The visible list keeps its order as rows arrive when asked to.
  const int active = m_sheet->currentIndex();
  if (!m_session.Settings().m_rcon_autoSort || active < 0 || active >= kLogListCount) return;
  CRconLogListPage* page = m_pages[static_cast<size_t>(active)];
  if (lists & LogListBit(page->Kind())) page->OnSetActive();
}

void CRconLogPage::RefillLists() {
  for (CRconLogListPage* page : m_pages) page->RefillList(m_session.Log().Store());
}

void CRconLogPage::RemoveEventRows(const LogEvent& event, uint32_t lists) {
  for (CRconLogListPage* page : m_pages)
    if (lists & LogListBit(page->Kind())) page->RemoveEvent(event);
}

void CRconLogPage::ShowSaveStatus(const std::string& text) {
  m_saveStatus->setText(ToQString(text));
  m_saveStatus->setVisible(!text.empty());
}

void CRconLogPage::RemoveAllRows() {
  for (CRconLogListPage* page : m_pages) page->RemoveAllRows();
}

CRconLogPage* InstallRconLogPage(CRconSheet& sheet, CRconSession& session) {
  auto* page = new CRconLogPage(session);
  sheet.SetPage(CRconSheet::Log, page);
  // The list shown; the IRC bot's tab has none.
  sheet.SetFocusHome(CRconSheet::Log, [log = QPointer<CRconLogPage>(page)]() -> QWidget* {
    const int list = log ? log->LogSheet()->currentIndex() : -1;
    return list >= 0 && list < kLogListCount ? log->ListPage(static_cast<LogListKind>(list))->List() : nullptr;
  });
  CRconGeneralPage* general = sheet.GeneralPage();
  auto before = general->onControls;
  QPointer<CRconLogPage> guard(page);
  general->onControls = [before, guard](const RconControlStates& s) {
    if (before) before(s);
    if (guard) guard->ApplyControls(s);
  };
  // A list whose rows arrived while the page was hidden sorts when it shows.
  QObject::connect(&sheet, &QTabWidget::currentChanged, page, [page](int index) {
    const int list = page->LogSheet()->currentIndex();
    if (index == CRconSheet::Log && list >= 0 && list < kLogListCount)
      page->ListPage(static_cast<LogListKind>(list))->OnSetActive();
  });
  return page;
}
