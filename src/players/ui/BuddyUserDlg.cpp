#include "players/ui/BuddyUserDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/CountryTable.h"
#include "platform/Prompt.h"
#include "platform/ui/TextCodec.h"
#include "platform/ui/WindowFit.h"
#include "players/BuddyTrackerClient.h"
#include "players/BuddyTrackerForms.h"

namespace {
constexpr const char* kInformation =
    "To use ORV's buddy tracking system you only have to choose a nickname and a password.\n\nYou also can enter "
    "some more optional personal information about you. Other users searching for you may find you with this extra "
    "information. \nPlease note that everybody can get this additional information (your playing state is "
    "restricted to users you authorizied to add you to their buddy list)";
}

CBuddyUserDlg::CBuddyUserDlg(QWidget* parent, Prompt& prompt, CBuddyTrackerClient* client, int mode)
    : QDialog(parent), m_prompt(prompt), m_client(client), m_mode(mode) {
  setObjectName("BuddyUserDlg");
  setWindowTitle(mode == kEditMine ? "Edit my buddy tracker details" : "Create a new buddy tracker user");
  KeepTitleWhole(this);
  auto* layout = new QVBoxLayout(this);
  auto* info = new QLabel(kInformation, this);
  info->setWordWrap(true);
  layout->addWidget(info);
  auto* required = new QFormLayout;
  auto edit = [this](bool secret = false) {
    auto* e = new QLineEdit(this);
    if (secret) e->setEchoMode(QLineEdit::Password);
    return e;
  };
  nickname = edit();
  password = edit(true);
  repeat = edit(true);
  required->addRow("Nickname:", nickname);
  required->addRow("Password:", password);
  required->addRow("Repeat password:", repeat);
  layout->addLayout(required);
  auto* optional = new QGroupBox("Optional personal information", this);
  auto* form = new QFormLayout(optional);
  firstName = edit();
  lastName = edit();
  email = edit();
  clanTag = edit();
  clanName = edit();
  birthYear = edit();
  birthMonth = new QComboBox(this);
  birthMonth->addItem("Month");
  for (int m = 1; m <= 12; ++m) birthMonth->addItem(QString::number(m));
  country = new QComboBox(this);
  country->addItem("", QString("  "));
  for (int i = 0; i < kCountryCount; ++i) country->addItem(CountryName(i), QString(CountryCode(i)));
  form->addRow("First name:", firstName);
  form->addRow("Last name:", lastName);
  form->addRow("Email:", email);
  form->addRow("Clan tag:", clanTag);
  form->addRow("Full clan name:", clanName);
  form->addRow("Birth year:", birthYear);
  form->addRow("Birth month:", birthMonth);
  form->addRow("Country:", country);
  layout->addWidget(optional);
  addEverybody = new QRadioButton("Everybody may add me to their buddylist", this);
  addAuthorized = new QRadioButton("My authorization is required to add me.", this);
  auto* addBox = new QGroupBox(this);
  auto* addLayout = new QVBoxLayout(addBox);
  addLayout->addWidget(addEverybody);
  addLayout->addWidget(addAuthorized);
  historyEverybody = new QRadioButton("Everybody may see my history", this);
  historyAuthorized = new QRadioButton("Only authorizied peoply may see my history", this);
  historyNobody = new QRadioButton("Nobody than me may see my history", this);
  auto* historyBox = new QGroupBox(this);
  auto* historyLayout = new QVBoxLayout(historyBox);
  for (QRadioButton* b : {historyEverybody, historyAuthorized, historyNobody}) historyLayout->addWidget(b);
  layout->addWidget(addBox);
  layout->addWidget(historyBox);
  acceptBox = new QCheckBox(
      "I accept that everybody may see my personal information\n(entered above in the \"Optional personal "
      "information\" area)",
      this);
  acceptBox->setChecked(true);
  layout->addWidget(acceptBox);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  okButton = buttons->button(QDialogButtonBox::Ok);
  layout->addWidget(buttons);
  SetOptions(1);
  for (QLineEdit* e : {clanTag, clanName, firstName, lastName, email, birthYear})
    connect(e, &QLineEdit::textEdited, this, &CBuddyUserDlg::OptionalChanged);
  for (QComboBox* c : {country, birthMonth})
    connect(c, &QComboBox::activated, this, &CBuddyUserDlg::OptionalChanged);
  connect(acceptBox, &QCheckBox::toggled, this, [this](bool on) { okButton->setEnabled(on); });
  connect(addEverybody, &QRadioButton::toggled, this, &CBuddyUserDlg::AddChoiceChanged);
  connect(buttons, &QDialogButtonBox::accepted, this, &CBuddyUserDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CBuddyUserDlg::OptionalChanged() {
  acceptBox->setChecked(false);
  okButton->setEnabled(false);
}

void CBuddyUserDlg::AddChoiceChanged() {
  const bool everybody = addEverybody->isChecked();
  if (!everybody && historyEverybody->isChecked()) historyAuthorized->setChecked(true);
  historyEverybody->setEnabled(everybody);
}

uint32_t CBuddyUserDlg::Options() const {
  uint32_t o = 0;
  if (addEverybody->isChecked()) o |= 1;
  if (historyEverybody->isChecked()) o |= 2;
  if (historyAuthorized->isChecked()) o |= 4;
  return o;
}

void CBuddyUserDlg::SetOptions(uint32_t o) {
  ((o & 1) ? addEverybody : addAuthorized)->setChecked(true);
  if (o & 2)
    historyEverybody->setChecked(true);
  else if (o & 4)
    historyAuthorized->setChecked(true);
  else
    historyNobody->setChecked(true);
  AddChoiceChanged();
}

void CBuddyUserDlg::SetCountry(const std::string& code) {
  const int at = country->findData(ToQString(code));
  country->setCurrentIndex(at < 0 ? 0 : at);
}

void CBuddyUserDlg::SetDetails(const tracker::UserDetails& d, const std::string& pw) {
  SetOptions(d.options);
  email->setText(ToQString(d.email));
  nickname->setText(ToQString(d.nickname));
  firstName->setText(ToQString(d.firstName));
  lastName->setText(ToQString(d.lastName));
  clanTag->setText(ToQString(d.clanTag));
  clanName->setText(ToQString(d.clanName));
  password->setText(ToQString(pw));
  repeat->setText(ToQString(pw));
  std::string year;
  int month = 0;
  SplitBirthDate(d.birthDate, year, month);
  birthYear->setText(ToQString(year));
  birthMonth->setCurrentIndex(month);
  SetCountry(d.country);
}

tracker::UserFields CBuddyUserDlg::Fields() const {
  tracker::UserFields u;
  u.options = Options();
  u.email = FromQString(email->text());
  u.password = FromQString(password->text());
  u.nickname = FromQString(nickname->text());
  u.firstName = FromQString(firstName->text());
  u.lastName = FromQString(lastName->text());
  u.clanName = FromQString(clanName->text());
  u.clanTag = FromQString(clanTag->text());
  u.birthDate = BirthDate(FromQString(birthYear->text()), birthMonth->currentIndex());
  const std::string code = FromQString(country->currentData().toString());
  u.country = code.size() == 2 ? code : "  ";
  return u;
}

void CBuddyUserDlg::accept() {
  if (!m_client || !m_client->Enabled()) {
    reject();
    return;
  }
  UserForm form{FromQString(nickname->text()), FromQString(password->text()), FromQString(repeat->text()),
                FromQString(birthYear->text()), birthMonth->currentIndex()};
  if (std::string problem = CheckUserForm(form); !problem.empty()) {
    m_prompt.Message(problem, kTrackerCaption, PromptIcon::Error);
    return;
  }
  m_client->StartRegistration(Fields(), m_mode == kEditMine);
  QDialog::accept();
}
