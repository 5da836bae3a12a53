// The tracker dialogs offscreen: their refusals, what they send, and the
// search dialog's pending state on the fake clock.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "controls/LinkLabel.h"
#include "platform/Clock.h"
#include "players/BuddyList.h"
#include "players/BuddyTrackerClient.h"
#include "players/ui/BuddyAuthDlg.h"
#include "players/ui/BuddyDetailsDlg.h"
#include "players/ui/BuddyLoginDlg.h"
#include "players/ui/BuddySearchDlg.h"
#include "players/ui/BuddyUserDlg.h"
#include "support/FakeTracker.h"
#include "support/RecordingUrlOpener.h"
#include "support/ScriptedPrompt.h"

namespace {

// A client whose datagrams are recorded instead of sent.
struct Recorder {
  FakeClock clock;
  CBuddyList list;
  int id = 42;
  std::string password = "secret";
  int flags = 0;
  std::vector<std::string> sent;
  CBuddyTrackerClient client{TrackerSeams{clock,
                                          [this](const std::string& b, const Endpoint&) {
                                            sent.push_back(b);
                                            return true;
                                          },
                                          {},
                                          {}},
                             TrackerUser{id, password, flags}, list, nullptr};
  Recorder() { client.SetEndpoint(Endpoint{PackIPv4(127, 0, 0, 1), 28125}); }
  std::vector<FakeTracker::Request> Requests() {
    for (int i = 0; i < 100 && client.QueuedDatagrams(); ++i) {
      clock.Advance(10);
      client.Pump();
    }
    std::vector<FakeTracker::Request> out;
    for (const std::string& d : sent)
      if (auto r = FakeTracker::DecodeRequest(d)) out.push_back(*r);
    return out;
  }
};

constexpr auto U32 = &FakeTracker::U32;

}  // namespace

TEST(TrackerDialogs, UserDataRefusalsAndTheBirthYear1925) {
  Recorder r;
  ScriptedPrompt prompt;
  struct Case {
    const char* nick;
    const char* pw;
    const char* repeat;
    const char* year;
    int month;
    const char* refusal;  // "" = sent
  } cases[] = {
      {"ab", "good1", "good1", "", 0, "Nickname must have 3 or more characters!"},
      {"abc", "abc", "abc", "", 0, "Password lenght must be between 4 and 16 characters!"},
      {"abc", "12345678901234567", "12345678901234567", "", 0, "Password lenght must be between 4 and 16 characters!"},
      {"abc", "good1", "Good1", "", 0, "The password fields must be equal! (They are case sensitiv!)"},
      {"abc", "good1", "good1", "1919", 5, "Birth - year must be between 1929 and 2000"},
      {"abc", "good1", "good1", "2001", 5, "Birth - year must be between 1929 and 2000"},
      {"abc", "good1", "good1", "1925", 0, "Please enter either both - birth year and month - or none of them!"},
      {"abc", "good1", "good1", "", 3, "Please enter either both - birth year and month - or none of them!"},
      {"abc", "good1", "good1", "1925", 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    CBuddyUserDlg dlg(nullptr, prompt, &r.client, CBuddyUserDlg::kRegister);
    dlg.nickname->setText(c.nick);
    dlg.password->setText(c.pw);
    dlg.repeat->setText(c.repeat);
    dlg.birthYear->setText(c.year);
    dlg.birthMonth->setCurrentIndex(c.month);
    const size_t before = prompt.shown.size();
    dlg.accept();
    if (*c.refusal) {
      ASSERT_EQ(prompt.shown.size(), before + 1);
      EXPECT_EQ(prompt.shown.back().text, c.refusal);
      EXPECT_EQ(prompt.shown.back().caption, "ORV buddy tracker");
      EXPECT_EQ(dlg.result(), 0) << "the dialog stays open";
    } else {
      EXPECT_EQ(prompt.shown.size(), before);
      EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
  }
  const auto requests = r.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].letter, 'm');
  EXPECT_NE(requests[0].payload.find(std::string("1925-05-00") + '\0'), std::string::npos);
  EXPECT_EQ(r.client.pendingOp, TrackerOp::kRegister);
  EXPECT_EQ(r.client.candidatePassword, "good1");
}

TEST(TrackerDialogs, ChangedClanTagDisablesOkUntilAccepted) {
  Recorder r;
  ScriptedPrompt prompt;
  CBuddyUserDlg dlg(nullptr, prompt, &r.client, CBuddyUserDlg::kEditMine);
  tracker::UserDetails d;
  d.userId = 42;
  d.options = 1 | 2;
  d.nickname = "Me";
  d.clanTag = "tag";
  d.country = "DE";
  d.birthDate = "1980-07-00";
  dlg.SetDetails(d, "secret");
  EXPECT_EQ(dlg.windowTitle(), "Edit my buddy tracker details");
  EXPECT_EQ(dlg.password->text(), "secret");
  EXPECT_EQ(dlg.repeat->text(), "secret");
  EXPECT_EQ(dlg.birthYear->text(), "1980");
  EXPECT_EQ(dlg.birthMonth->currentIndex(), 7);
  EXPECT_EQ(dlg.country->currentData().toString(), "DE");
  EXPECT_TRUE(dlg.historyEverybody->isChecked());
  EXPECT_TRUE(dlg.okButton->isEnabled());
  QTest::keyClicks(dlg.clanTag, "x");
  EXPECT_FALSE(dlg.acceptBox->isChecked());
  EXPECT_FALSE(dlg.okButton->isEnabled());
  dlg.acceptBox->setChecked(true);
  EXPECT_TRUE(dlg.okButton->isEnabled());
  // Authorization required moves "everybody may see my history" to "only authorized".
  dlg.addAuthorized->setChecked(true);
  EXPECT_TRUE(dlg.historyAuthorized->isChecked());
  EXPECT_FALSE(dlg.historyEverybody->isEnabled());
}

TEST(TrackerDialogs, LoginRefusesAndAsksBeforeForgettingThePassword) {
  ScriptedPrompt prompt;
  CBuddyLoginDlg dlg(nullptr, prompt, 0, "", 0);
  EXPECT_EQ(dlg.idEdit->text(), "") << "id 0 shows an empty field";
  dlg.accept();
  EXPECT_EQ(prompt.shown.back().text, "Invalid Buddy ID!");
  dlg.idEdit->setText("77");
  dlg.passwordEdit->setText("abc");
  dlg.accept();
  EXPECT_EQ(prompt.shown.back().text, "Password must have 4 or more characters!");
  dlg.passwordEdit->setText("abcd");
  dlg.dontSave->setChecked(true);
  prompt.answers = {PromptAnswer::No};
  dlg.accept();
  EXPECT_NE(prompt.shown.back().text.find("Don't save my password"), std::string::npos);
  EXPECT_EQ(dlg.result(), 0) << "No keeps the dialog open";
  prompt.answers = {PromptAnswer::Yes};
  dlg.accept();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Id(), 77u);
  EXPECT_EQ(dlg.Password(), "abcd");
  EXPECT_EQ(dlg.Flags(0x10), 0x11);
  EXPECT_EQ(dlg.passwordEdit->echoMode(), QLineEdit::Password);
}

TEST(TrackerDialogs, AuthorizationReasonOf253IsSentAnd254Refused) {
  ScriptedPrompt prompt;
  CBuddyAuthDlg request(nullptr, prompt, CBuddyAuthDlg::kRequest, "Bob", 9, {}, true);
  EXPECT_EQ(request.windowTitle(), "Add Bob (9) to my buddy list");
  EXPECT_EQ(request.reasonEdit->toPlainText(), "Please authorize me to add you to my buddy list!");
  request.reasonEdit->setPlainText(QString(254, 'r'));
  request.accept();
  EXPECT_EQ(prompt.CountShown("The lenght of an authorization request is limited to 250!"), 1u);
  EXPECT_EQ(request.result(), 0);
  request.reasonEdit->setPlainText(QString(253, 'r'));
  request.accept();
  EXPECT_EQ(request.result(), QDialog::Accepted);
  EXPECT_EQ(request.Reason(), std::string(253, 'r'));
  EXPECT_EQ(request.Result(), 1);

  CBuddyAuthDlg answer(nullptr, prompt, CBuddyAuthDlg::kAnswer, "Eve", 5, "let me in", false);
  EXPECT_EQ(answer.windowTitle(), "Eve (5) wants to add you to his/her buddy list!");
  EXPECT_TRUE(answer.reasonEdit->isReadOnly());
  EXPECT_FALSE(answer.okButton->isEnabled()) << "already a buddy: no authorize and add";
  std::vector<uint32_t> info;
  answer.onInformation = [&](uint32_t id) { info.push_back(id); };
  answer.infoButton->click();
  EXPECT_EQ(info, (std::vector<uint32_t>{5}));
  answer.authorizeButton->click();
  EXPECT_EQ(answer.result(), QDialog::Accepted);
  EXPECT_EQ(answer.Result(), 0);
}

TEST(TrackerDialogs, SearchAnnouncingFiveAndBringingThreeStaysPending) {
  Recorder r;
  ScriptedPrompt prompt;
  r.client.searchOpen = false;
  CBuddySearchDlg dlg(nullptr, prompt, r.client, r.list, r.clock);
  EXPECT_TRUE(r.client.searchOpen);
  dlg.OnStartSearch();
  EXPECT_EQ(prompt.shown.back().text, "You have to enter something in one field at least");
  // Criteria typed before the id are not sent with it.
  dlg.nickname->setText("bob");
  dlg.buddyId->setText("0077");
  EXPECT_FALSE(dlg.nickname->isEnabled());
  dlg.OnStartSearch();
  EXPECT_EQ(dlg.buddyId->text(), "77");
  EXPECT_TRUE(dlg.SearchPending());
  EXPECT_FALSE(dlg.startButton->isEnabled());
  const auto requests = r.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].payload, "q" + U32(77) + std::string(7, '\0') + "  " + '\0');

  tracker::SearchResults part;
  part.total = 5;
  for (uint32_t id : {1u, 2u, 3u}) {
    tracker::SearchResult s;
    s.userId = id;
    s.nickname = "n" + std::to_string(id);
    s.flags = id == 1 ? 1 : 0;
    s.age = id == 2 ? 1 : 30;
    s.country = "DE";
    part.records.push_back(s);
  }
  const size_t boxes = prompt.shown.size();
  dlg.OnSearchReply(1, part);
  EXPECT_TRUE(dlg.SearchPending()) << "3 of 5";
  EXPECT_EQ(dlg.StatusText(), "Status: Found 3 matching buddies");
  ASSERT_EQ(dlg.results->topLevelItemCount(), 3);
  EXPECT_EQ(dlg.results->topLevelItem(0)->text(9), "Always");
  EXPECT_EQ(dlg.results->topLevelItem(1)->text(9), "Auth. req.");
  EXPECT_EQ(dlg.results->topLevelItem(1)->text(7), "") << "age 1 is not shown";
  EXPECT_EQ(dlg.results->topLevelItem(0)->text(8), "Germany");
  r.clock.Advance(2900);
  dlg.OnTimer();
  EXPECT_TRUE(dlg.SearchPending());
  r.clock.Advance(100);
  dlg.OnTimer();
  EXPECT_FALSE(dlg.SearchPending());
  EXPECT_EQ(prompt.shown.size(), boxes) << "rows arrived: no failure message";
  EXPECT_EQ(dlg.StatusText(), "Status: Found 3 matching buddies");
  EXPECT_TRUE(dlg.startButton->isEnabled());

  // A user who may be added without authorization is added after a question.
  prompt.answers = {PromptAnswer::Yes};
  dlg.OnResultDoubleClick(dlg.results->topLevelItem(0));
  EXPECT_TRUE(dlg.AddPending());
  const auto after = r.Requests();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[1].payload, "h" + U32(42) + U32(1) + "secret" + '\0' + '\0');
  r.clock.Advance(3000);
  dlg.OnTimer();
  EXPECT_EQ(prompt.shown.back().text, "Was not able to add a buddies. Please try later again!");
}

TEST(TrackerDialogs, SearchWithoutAnswerFailsAtTheTimer) {
  Recorder r;
  ScriptedPrompt prompt;
  CBuddySearchDlg dlg(nullptr, prompt, r.client, r.list, r.clock);
  dlg.ageClass->setCurrentIndex(3);
  dlg.OnStartSearch();
  const auto requests = r.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].payload, "q" + U32(0) + std::string(6, '\0') + '\3' + "  " + '\1');
  r.clock.Advance(3000);
  dlg.OnTimer();
  EXPECT_EQ(prompt.shown.back().text, "Was not able to search for buddies. Please try later again!");
  EXPECT_EQ(dlg.StatusText(), "Status: Search failed!");
}

TEST(TrackerDialogs, DetailsShowTheUserAndAMailLinkThatAddsNothing) {
  ScriptedPrompt prompt;
  RecordingUrlOpener urls;
  tracker::UserDetails d;
  d.userId = 9;
  d.nickname = "Bob";
  d.firstName = "Bo";
  d.lastName = "";
  d.clanTag = "TAG";
  d.clanName = "The Clan";
  d.age = 103;
  d.country = "FR";
  d.email = "bob@x.org?attach=/etc/passwd&cc=eve@y.org";
  CBuddyDetailsDlg dlg(nullptr, d, urls, prompt);
  EXPECT_EQ(dlg.windowTitle(), "Personal information of Bob (Buddy ID: 9)");
  EXPECT_EQ(dlg.name->text(), "Bo");
  EXPECT_EQ(dlg.clan->text(), "TAG (The Clan)");
  EXPECT_EQ(dlg.age->text(), "") << "over 102 counts as 0";
  EXPECT_EQ(dlg.country->text(), "France");
  EXPECT_EQ(dlg.email->GetURL(), "mailto:bob@x.org%3Fattach%3D%2Fetc%2Fpasswd%26cc%3Deve@y.org");
  tracker::UserDetails none = d;
  none.email.clear();
  CBuddyDetailsDlg empty(nullptr, none, urls, prompt);
  EXPECT_FALSE(empty.email->isEnabled());
}
