#include "players/ui/BuddySearchDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/CountryTable.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/ui/TextCodec.h"
#include "platform/ui/WindowFit.h"
#include "players/BuddyList.h"
#include "players/BuddyTrackerClient.h"
#include "players/BuddyTrackerForms.h"
#include "players/ui/BuddyAuthDlg.h"

namespace {

constexpr int64_t kRequestLimitMs = 3000;
constexpr int kIdRole = Qt::UserRole;
constexpr int kFlagsRole = Qt::UserRole + 1;

struct Column {
  const char* title;
  int width;
};
constexpr Column kColumns[] = {{"Nick", 70},      {"Buddy ID", 60},  {"Clan", 50},  {"Clanname", 75},
                               {"First name", 60}, {"Last name", 70}, {"Email", 90}, {"Age", 35},
                               {"Country", 63},    {"Auth.", 60}};
const char* const kAgeClasses[] = {"none", "younger than 14", "14-17", "17-20", "20-25", "25-30", "30-40",
                                   "older than 40"};

}  // namespace

CBuddySearchDlg::CBuddySearchDlg(QWidget* parent, Prompt& prompt, CBuddyTrackerClient& client, CBuddyList& buddies,
                                 const Clock& clock)
    : QDialog(parent), m_prompt(prompt), m_client(client), m_buddies(buddies), m_clock(clock) {
  setObjectName("BuddySearchDlg");
  setWindowTitle("Search and add tracker buddies");
  KeepTitleWhole(this);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  auto field = [&](const char* label, int row, int col) {
    auto* e = new QLineEdit(this);
    grid->addWidget(new QLabel(label, this), row, col * 2);
    grid->addWidget(e, row, col * 2 + 1);
    return e;
  };
  buddyId = field("Buddy ID:", 0, 0);
  nickname = field("Nickname:", 1, 0);
  email = field("Email:", 2, 0);
  clanTag = field("Clan tag:", 3, 0);
  clanName = field("Full clan name:", 0, 1);
  firstName = field("First name:", 1, 1);
  lastName = field("Last name:", 2, 1);
  country = new QComboBox(this);
  country->addItem("", QString("  "));
  for (int i = 0; i < kCountryCount; ++i) country->addItem(CountryName(i), QString(CountryCode(i)));
  grid->addWidget(new QLabel("Country:", this), 3, 2);
  grid->addWidget(country, 3, 3);
  ageClass = new QComboBox(this);
  for (const char* a : kAgeClasses) ageClass->addItem(a);
  grid->addWidget(new QLabel("Age:", this), 4, 0);
  grid->addWidget(ageClass, 4, 1);
  exactOnly = new QCheckBox("Only list exact matches", this);
  grid->addWidget(exactOnly, 4, 3);
  layout->addLayout(grid);
  auto* row = new QHBoxLayout;
  startButton = new QPushButton("Start search", this);
  newButton = new QPushButton("New search", this);
  row->addWidget(startButton);
  row->addWidget(newButton);
  m_status = new QLabel(this);
  m_status->setTextFormat(Qt::PlainText);
  row->addWidget(m_status, 1);
  layout->addLayout(row);
  results = new QTreeWidget(this);
  results->setRootIsDecorated(false);
  results->setSelectionBehavior(QAbstractItemView::SelectRows);
  results->setColumnCount(static_cast<int>(std::size(kColumns)));
  QStringList titles;
  for (const Column& c : kColumns) titles << c.title;
  results->setHeaderLabels(titles);
  // Never narrower than the heading.
  for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i)
    results->setColumnWidth(i, std::max(kColumns[i].width, results->header()->sectionSizeHint(i)));
  layout->addWidget(results, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  layout->addWidget(buttons);
  ResizeWithinScreen(this, {700, 420});
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(startButton, &QPushButton::clicked, this, &CBuddySearchDlg::OnStartSearch);
  connect(newButton, &QPushButton::clicked, this, &CBuddySearchDlg::OnNewSearch);
  connect(buddyId, &QLineEdit::textChanged, this, &CBuddySearchDlg::EnableControls);
  connect(results, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { OnResultDoubleClick(item); });
  connect(&m_timer, &QTimer::timeout, this, &CBuddySearchDlg::OnTimer);
  connect(this, &QDialog::finished, this, [this] { m_timer.stop(); });
  m_client.searchOpen = true;
  EnableControls();
}

CBuddySearchDlg::~CBuddySearchDlg() { m_client.searchOpen = false; }

QString CBuddySearchDlg::StatusText() const { return m_status->text(); }

void CBuddySearchDlg::EnableControls() {
  const bool idle = !m_searchPending && !m_addPending;
  const bool byId = DecimalValue(FromQString(buddyId->text())) != 0;
  startButton->setEnabled(idle);
  newButton->setEnabled(idle);
  buddyId->setEnabled(idle);
  for (QWidget* w : std::initializer_list<QWidget*>{nickname, email, clanTag, clanName, firstName, lastName, country,
                                                    ageClass, exactOnly})
    w->setEnabled(idle && !byId);
}

void CBuddySearchDlg::OnStartSearch() {
  if (m_searchPending || m_addPending) return;
  tracker::SearchFields f;
  buddyId->setText(ToQString(NormalizeBuddyIdText(FromQString(buddyId->text()))));
  f.buddyId = static_cast<uint32_t>(DecimalValue(FromQString(buddyId->text())));
  if (f.buddyId == 0) {
    f.email = FromQString(email->text());
    f.nickname = FromQString(nickname->text());
    f.firstName = FromQString(firstName->text());
    f.lastName = FromQString(lastName->text());
    f.clanName = FromQString(clanName->text());
    f.clanTag = FromQString(clanTag->text());
    f.ageClass = static_cast<uint8_t>(std::max(0, ageClass->currentIndex()));
    const std::string code = FromQString(country->currentData().toString());
    f.country = code.size() == 2 ? code : "  ";
    f.partial = !exactOnly->isChecked();
    if (!SearchHasCriteria(f)) {
      m_prompt.Message("You have to enter something in one field at least", kTrackerCaption, PromptIcon::Error);
      return;
    }
  }
  results->clear();
  m_status->setText("Status: Searching...");
  m_searchPending = true;
  m_client.SendSearch(f);
  m_requestMs = m_clock.MonotonicMs();
  m_timer.start(500);
  EnableControls();
}

void CBuddySearchDlg::OnNewSearch() {
  for (QLineEdit* e : {buddyId, nickname, email, clanTag, clanName, firstName, lastName}) e->clear();
  country->setCurrentIndex(0);
  ageClass->setCurrentIndex(0);
  exactOnly->setChecked(false);
  m_status->clear();
  results->clear();
  EnableControls();
}

void CBuddySearchDlg::OnSearchReply(uint8_t status, const tracker::SearchResults& found) {
  if (!m_searchPending) return;
  if (status == 0) {
    m_searchPending = false;
    EnableControls();
    m_prompt.Message("An error occured while registering a new buddy!", kTrackerCaption, PromptIcon::Error);
    return;
  }
  for (const tracker::SearchResult& r : found.records) {
    auto* item = new QTreeWidgetItem;
    const std::string texts[] = {r.nickname, std::to_string(r.userId), r.clanTag, r.clanName, r.firstName,
                                 r.lastName, r.email, SearchAgeText(r.age), CountryNameOfCode(r.country),
                                 (r.flags & 1) ? "Always" : "Auth. req."};
    for (int i = 0; i < 10; ++i) item->setText(i, ToQString(texts[i]));
    item->setData(0, kIdRole, r.userId);
    item->setData(0, kFlagsRole, r.flags);
    results->addTopLevelItem(item);
  }
  const int rows = results->topLevelItemCount();
  if (static_cast<uint32_t>(rows) >= found.total) {
    m_searchPending = false;
    EnableControls();
    if (status == 2)
      m_prompt.Message("The search has generated too many matches.\r\nPlease narrow down your search by providing "
                       "more details!",
                       kTrackerCaption, PromptIcon::Information);
  }
  m_status->setText(QString("Status: Found %1 matching buddies").arg(rows));
}

void CBuddySearchDlg::OnResultDoubleClick(QTreeWidgetItem* item) {
  if (!item || m_addPending) return;
  const uint32_t id = item->data(0, kIdRole).toUInt();
  const int flags = item->data(0, kFlagsRole).toInt();
  const std::string nick = FromQString(item->text(0));
  if (m_buddies.FindTrackerBuddy(static_cast<int32_t>(id))) {
    m_prompt.Message("This buddy is already in your list!", kTrackerCaption, PromptIcon::Information);
    return;
  }
  std::string reason;
  bool needsAuthorization = false;
  if (flags & 1) {
    if (!m_prompt.YesNo("Add " + nick + " (" + std::to_string(id) + ") to your buddy list?", kTrackerCaption)) return;
  } else {
    CBuddyAuthDlg auth(this, m_prompt, CBuddyAuthDlg::kRequest, nick, id, {}, true);
    if (auth.exec() != QDialog::Accepted) return;
    reason = auth.Reason();
    needsAuthorization = true;
  }
  m_addPending = true;
  m_requestMs = m_clock.MonotonicMs();
  m_timer.start(500);
  m_client.SendAddBuddy(id, reason, needsAuthorization);
  EnableControls();
}

void CBuddySearchDlg::OnAddAcknowledged() {
  m_addPending = false;
  EnableControls();
}

void CBuddySearchDlg::OnTimer() {
  if (!m_addPending && !m_searchPending) return;
  if (m_clock.MonotonicMs() - m_requestMs < kRequestLimitMs) return;
  if (m_addPending) {
    m_addPending = false;
    EnableControls();
    m_prompt.Message("Was not able to add a buddies. Please try later again!", kTrackerCaption, PromptIcon::Error);
  }
  if (m_searchPending) {
    m_searchPending = false;
    EnableControls();
    if (results->topLevelItemCount() == 0) {
      m_status->setText("Status: Search failed!");
      m_prompt.Message("Was not able to search for buddies. Please try later again!", kTrackerCaption,
                       PromptIcon::Error);
    }
  }
}
