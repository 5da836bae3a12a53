// The "IRC" page in the options window offscreen: kinds keep their texts,
// OK writes the page's bits of "IRC_flags" and the normalised channel lists,
// the minimise and quit boxes exclude each other, and Test applies first.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "controls/TemplateEdit.h"
#include "session/ui/IrcOptionsPage.h"
#include "support/ui/OptionsWindowFixture.h"

namespace {

class IrcOptionsPageTest : public OptionsWindowFixture {
 protected:
  template <class W>
  W* Find(COptionsDlg& dlg, const char* name, int page = kOptIrc) {
    return OptionsWindowFixture::Find<W>(dlg, page, name);
  }
  CTemplateEdit* Edit(COptionsDlg& dlg, const char* name) { return Find<CTemplateEdit>(dlg, name); }
  // Ticks or unticks a box as a click does.
  void Tick(COptionsDlg& dlg, const char* name, bool on) {
    QCheckBox* box = Find<QCheckBox>(dlg, name);
    if (box->isChecked() != on) box->click();
  }

};

TEST_F(IrcOptionsPageTest, SwitchingKindsKeepsEachKindsTextsAndSwitches) {
  s.m_IRC_flags = 0;
  COptionsDlg dlg(nullptr, services, 0);
  dlg.show();
  dlg.ShowPage(kOptIrc);
  auto* page = qobject_cast<IRC_Settings*>(dlg.Page(kOptIrc));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Find<QRadioButton>(dlg, "kindPublic")->isChecked());
  EXPECT_EQ(Edit(dlg, "before")->Text(), s.m_IRC_beforeMsg0);

  const char* radios[3] = {"kindPublic", "kindPassword", "kindPublicPassword"};
  const char* boxes[3] = {"awayOn", "beforeOn", "afterOn"};
  const char* edits[3] = {"away", "before", "after"};
  // Kind k gets texts "<edit> k" (with blanks around them) and only box k.
  for (int k = 0; k < 3; ++k) {
    Find<QRadioButton>(dlg, radios[k])->click();
    ASSERT_EQ(page->ShownKind(), k);
    for (int i = 0; i < 3; ++i) {
      Edit(dlg, edits[i])->SetText(std::string(" ") + edits[i] + " " + std::to_string(k) + (i ? "\nline 2 " : " "));
      Tick(dlg, boxes[i], i == k);
    }
  }
  for (int k : {0, 2, 1}) {
    Find<QRadioButton>(dlg, radios[k])->click();
    ASSERT_EQ(page->ShownKind(), k);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Edit(dlg, edits[i])->Text(), edits[i] + std::string(" ") + std::to_string(k) + (i ? "\nline 2" : ""))
          << k << edits[i];
      EXPECT_EQ(Find<QCheckBox>(dlg, boxes[i])->isChecked(), i == k) << k << boxes[i];
    }
    // "Set to Default" restores the shown kind's text.
    EXPECT_EQ(Edit(dlg, "away")->defaultText, CIrcOptionsLogic::DefaultTexts(k).away);
    EXPECT_EQ(Edit(dlg, "after")->defaultText, CIrcOptionsLogic::DefaultTexts(k).after);
  }
  Edit(dlg, "before")->OnMenuCommand(32992);
  EXPECT_EQ(Edit(dlg, "before")->Text(), CIrcOptionsLogic::DefaultTexts(1).before);

  dlg.findChild<QPushButton*>("ok")->click();
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(s.m_IRC_awayMsg0, "away 0");
  EXPECT_EQ(s.m_IRC_beforeMsg2, "before 2\r\nline 2");  // the record keeps CR LF
  EXPECT_EQ(s.m_IRC_beforeMsg1, CIrcOptionsLogic::DefaultTexts(1).before);
  EXPECT_EQ(s.m_IRC_afterMsg1, "after 1\r\nline 2");
  EXPECT_EQ(s.m_IRC_flags, 0x10 | 0x100 | 0x1000);
}

TEST_F(IrcOptionsPageTest, OkWritesTheFlagBitsAndNormalisedLists) {
  s.m_IRC_flags = 0x20000 | 0x2000 | 0x10 | 0x3;  // support off; bits the page does not own
  s.m_IRC_whitelist_enable = 0;
  COptionsDlg dlg(nullptr, services, 0);
  dlg.show();
  dlg.ShowPage(kOptIrc);

  EXPECT_FALSE(Find<QCheckBox>(dlg, "ircSupport")->isChecked());
  EXPECT_FALSE(Find<QGroupBox>(dlg, "kindGroup")->isEnabled());
  EXPECT_FALSE(Edit(dlg, "away")->isEnabled());
  Tick(dlg, "ircSupport", true);
  EXPECT_TRUE(Find<QGroupBox>(dlg, "kindGroup")->isEnabled());
  EXPECT_TRUE(Edit(dlg, "away")->isEnabled());
  EXPECT_FALSE(Edit(dlg, "before")->isEnabled());
  Tick(dlg, "beforeOn", true);
  EXPECT_TRUE(Edit(dlg, "before")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>(dlg, "beforePlaceholders")->isEnabled());

  // Minimise and quit: ticking one unticks the other.
  auto* minimize = Find<QCheckBox>(dlg, "minimizeMirc");
  auto* quit = Find<QCheckBox>(dlg, "quitMirc");
  minimize->click();
  quit->click();
  EXPECT_TRUE(quit->isChecked());
  EXPECT_FALSE(minimize->isChecked());
  minimize->click();
  EXPECT_FALSE(quit->isChecked());
  quit->click();

  // The whitelist box swaps which list can be edited.
  EXPECT_FALSE(Find<QLineEdit>(dlg, "whitelist")->isEnabled());
  EXPECT_TRUE(Find<QLineEdit>(dlg, "blacklist")->isEnabled());
  Tick(dlg, "whitelistOn", true);
  EXPECT_TRUE(Find<QLineEdit>(dlg, "whitelist")->isEnabled());
  EXPECT_FALSE(Find<QLineEdit>(dlg, "blacklist")->isEnabled());
  Find<QLineEdit>(dlg, "whitelist")->setText(" #a, #b");
  Find<QLineEdit>(dlg, "blacklist")->setText("#help ,#orv, ");

  dlg.findChild<QPushButton*>("ok")->click();
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(s.m_IRC_flags, 0x20000 | 0x8000 | 0x10 | 0x20 | 0x3);
  EXPECT_EQ(s.m_IRC_whitelist_enable, 1);
  EXPECT_EQ(s.m_IRC_channel_whitelist, "#a,#b,");
  EXPECT_EQ(s.m_IRC_channel_blacklist, "#help,#orv,");
}

TEST_F(IrcOptionsPageTest, BothSwitchesStoredShowOnlyMinimise) {
  s.m_IRC_flags = 0x4000 | 0x8000;
  COptionsDlg dlg(nullptr, services, 0);
  dlg.show();
  dlg.ShowPage(kOptIrc);
  EXPECT_TRUE(Find<QCheckBox>(dlg, "minimizeMirc")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(dlg, "quitMirc")->isChecked());
  dlg.findChild<QPushButton*>("ok")->click();
  EXPECT_EQ(s.m_IRC_flags & 0xC000, 0x4000);
}

TEST_F(IrcOptionsPageTest, TestAppliesBothPagesThenRunsTheStatusTest) {
  std::vector<int> kinds;
  int flagsAtTest = 0;
  services.ircTest = [&](QWidget* parent, int kind) {
    EXPECT_NE(parent, nullptr);
    kinds.push_back(kind);
    flagsAtTest = s.m_IRC_flags;
  };
  s.m_IRC_flags = 0;
  s.m_WinAmpAction = 3;
  s.m_joinWinAmpAction = 0;
  COptionsDlg dlg(nullptr, services, 0);
  dlg.show();
  dlg.ShowPage(kOptScripts);
  Find<QCheckBox>(dlg, "changeNick", kOptScripts)->setChecked(true);
  dlg.ShowPage(kOptIrc);
  Find<QRadioButton>(dlg, "kindPublicPassword")->click();
  Tick(dlg, "awayOn", true);
  Edit(dlg, "away")->SetText("afk  ");
  Find<QPushButton>(dlg, "test")->click();
  EXPECT_EQ(kinds, std::vector<int>{2});
  EXPECT_EQ(flagsAtTest, 0x400 | 0x20000);  // the scripts page applied after this one
  EXPECT_EQ(s.m_IRC_awayMsg2, "afk");
  EXPECT_EQ(s.m_joinWinAmpAction, 3);

  // Cancel keeps what the test applied.
  dlg.findChild<QPushButton*>("cancel")->click();
  EXPECT_EQ(s.m_IRC_flags, 0x400 | 0x20000);
  EXPECT_EQ(s.m_IRC_awayMsg2, "afk");
}

}  // namespace
