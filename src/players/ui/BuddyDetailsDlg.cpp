#include "players/ui/BuddyDetailsDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/LinkLabel.h"
#include "platform/ui/TextCodec.h"
#include "platform/ui/WindowFit.h"
#include "players/BuddyTrackerForms.h"

CBuddyDetailsDlg::CBuddyDetailsDlg(QWidget* parent, const tracker::UserDetails& d, UrlOpener& urls, Prompt& prompt)
    : QDialog(parent) {
  setObjectName("BuddyDetailsDlg");
  const QString title = ToQString("Personal information of " + d.nickname + " (Buddy ID: " +
                                  std::to_string(d.userId) + ")");
  setWindowTitle(title);
  KeepTitleWhole(this);
  auto* layout = new QVBoxLayout(this);
  auto* box = new QGroupBox(title, this);
  auto* form = new QFormLayout(box);
  nick = new QLabel(ToQString(d.nickname), box);
  name = new QLabel(ToQString(FullName(d.firstName, d.lastName)), box);
  clan = new QLabel(ToQString(ClanText(d.clanTag, d.clanName)), box);
  age = new QLabel(ToQString(DetailsAgeText(d.age > 102 ? 0 : d.age)), box);
  country = new QLabel(ToQString(CountryNameOfCode(d.country)), box);
  for (QLabel* l : {nick, name, clan, age, country}) l->setTextFormat(Qt::PlainText);
  // The address comes from the tracker: only a mail link, its text encoded.
  email = new CLinkLabel(ToQString(d.email), urls, prompt, box);
  email->setTextFormat(Qt::PlainText);
  const std::string mailto = MailtoAddress(d.email);
  email->SetURL(mailto, UrlSource::Outside);
  email->setEnabled(!mailto.empty());
  form->addRow("Nick:", nick);
  form->addRow("Name:", name);
  form->addRow("Clan:", clan);
  form->addRow("Age:", age);
  form->addRow("Country:", country);
  form->addRow("Email address:", email);
  layout->addWidget(box);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}
