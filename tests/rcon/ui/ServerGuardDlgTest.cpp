// The server guard's dialogs: adding, editing, ticking and deleting rules,
// OK building the live list, and the refusals.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "core/SettingsRecord.h"
#include "rcon/ServerGuard.h"
#include "rcon/ui/GuardRuleDlg.h"
#include "rcon/ui/ServerGuardDlg.h"
#include "support/ScriptedPrompt.h"

namespace {
struct RecordingSounds : GuardSoundPlayer {
  std::vector<std::string> played;
  void PlaySound(std::string_view name) override { played.emplace_back(name); }
};

// What the user types into the next rule dialog, then OK.
struct RuleInput {
  std::string word, command;
  int message;
};

struct GuardDialog {
  CSettingsRecord settings;
  ScriptedPrompt prompt;
  RecordingSounds sounds;
  std::unique_ptr<CServerGuardDlg> dlg;
  std::vector<RuleInput> inputs;
  std::vector<std::string> captions, shownWords;
  std::vector<int> shownMessages;

  explicit GuardDialog(const std::string& stored) {
    dlg = std::make_unique<CServerGuardDlg>(settings, nullptr, &prompt, &sounds);
    dlg->rules = ParseGuardRules(stored);
    dlg->runRuleDialog = [this](CGuardRuleDlg& rule) {
      captions.push_back(rule.windowTitle().toStdString());
      shownWords.push_back(rule.WordEdit()->text().toStdString());
      shownMessages.push_back(rule.MessageCombo()->currentIndex());
      if (inputs.empty()) return false;
      const RuleInput in = inputs.front();
      inputs.erase(inputs.begin());
      rule.WordEdit()->setText(QString::fromStdString(in.word));
      rule.CommandEdit()->setText(QString::fromStdString(in.command));
      rule.MessageCombo()->setCurrentIndex(in.message);
      rule.OkButton()->click();
      return rule.okResult == 1;
    };
    dlg->InitDialog();
  }
  ~GuardDialog() { FreeGuardRules(dlg->rules); }
  QTreeWidget& List() { return *dlg->RuleList(); }
  void Select(int row) { List().setCurrentItem(List().topLevelItem(row)); }
  std::string Row(int row) {
    QTreeWidgetItem* item = List().topLevelItem(row);
    return item->text(0).toStdString() + "|" + item->text(1).toStdString() + "|" + item->text(2).toStdString() +
           (item->checkState(0) == Qt::Checked ? "|on" : "|off");
  }
};

const std::string kSep = "\"\\\"";
std::string Rule(const char* on, const char* word, const char* message, const char* command) {
  return std::string(on) + kSep + word + kSep + message + kSep + command;
}
}  // namespace

TEST(ServerGuardDlg, AddEditTickAndDeleteRulesThenOk) {
  GuardDialog g(Rule("1", "admin", "Exclamation", "say yes") + kSep + Rule("0", "tk", "Default", ""));
  ASSERT_EQ(g.List().topLevelItemCount(), 2);
  EXPECT_EQ(g.Row(0), "admin|Exclamation|say yes|on");
  EXPECT_EQ(g.Row(1), "tk|Default||off");
  EXPECT_TRUE(g.dlg->RuleList()->isEnabled()) << "the list starts enabled whatever the box shows";

  g.inputs = {{"camper", "say move", 5}};
  g.dlg->NewButton()->click();
  EXPECT_EQ(g.captions.back(), "New Server Guard Rule");
  EXPECT_EQ(g.shownMessages.back(), 0) << "a new rule starts with \"Default\"";
  ASSERT_EQ(g.List().topLevelItemCount(), 3);
  EXPECT_EQ(g.Row(2), "camper||say move|on");

  g.Select(1);
  g.inputs = {{"teamkill", "say stop", 3}};
  g.dlg->EditButton()->click();
  EXPECT_EQ(g.captions.back(), "Edit Server Guard Rule");
  EXPECT_EQ(g.shownWords.back(), "tk");
  EXPECT_EQ(g.shownMessages.back(), 0);
  EXPECT_EQ(g.Row(1), "teamkill|Hand|say stop|off") << "editing keeps the enabled flag";

  g.List().topLevelItem(1)->setCheckState(0, Qt::Checked);
  g.List().topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  g.Select(2);
  g.dlg->DeleteButton()->click();
  EXPECT_EQ(g.List().topLevelItemCount(), 2);
  EXPECT_EQ(SerializeGuardRules(g.dlg->rules),
            Rule("0", "admin", "Exclamation", "say yes") + kSep + Rule("1", "teamkill", "Hand", "say stop"));

  g.dlg->EnableBox()->click();
  EXPECT_TRUE(g.dlg->RuleList()->isEnabled());
  g.dlg->OkButton()->click();
  EXPECT_EQ(g.dlg->result(), QDialog::Accepted);
  EXPECT_EQ(g.settings.m_rcon_flags & 1, 1);
  ASSERT_NE(g.settings.m_guardRules, nullptr);
  EXPECT_NE(g.settings.m_guardRules, g.dlg->rules) << "the live list is a copy";
  EXPECT_EQ(SerializeGuardRules(g.settings.m_guardRules), SerializeGuardRules(g.dlg->rules));
}

TEST(ServerGuardDlg, DeletingTheSecondOfTwoRulesWithTheSameMessage) {
  GuardDialog g(Rule("1", "a", "Default", "") + kSep + Rule("1", "b", "Default", ""));
  g.Select(1);
  g.dlg->DeleteButton()->click();
  EXPECT_EQ(SerializeGuardRules(g.dlg->rules), Rule("1", "a", "Default", ""));
  g.Select(0);
  g.dlg->DeleteButton()->click();
  EXPECT_EQ(g.dlg->rules, nullptr);
  EXPECT_EQ(g.List().topLevelItemCount(), 0);
  g.dlg->EnableBox()->setChecked(true);
  g.dlg->EnableBox()->click();  // off: the list and the rule buttons follow
  EXPECT_FALSE(g.dlg->RuleList()->isEnabled());
  EXPECT_FALSE(g.dlg->NewButton()->isEnabled());
}

TEST(ServerGuardDlg, RefusalsKeepTheDialogsOpen) {
  GuardDialog g("");
  struct Case {
    std::string word, command;
    const char* message;
  } cases[] = {
      {"", "say x", "You have to enter one word at least"},
      {"a\"\\\"b", "", "must not contain"},
      {"word", "say\nquit", "line break"},
  };
  for (const Case& c : cases) {
    g.prompt.shown.clear();
    g.inputs = {{c.word, c.command, 0}};
    g.dlg->NewButton()->click();
    ASSERT_EQ(g.prompt.shown.size(), 1u) << c.word;
    EXPECT_NE(g.prompt.shown[0].text.find(c.message), std::string::npos) << g.prompt.shown[0].text;
    EXPECT_EQ(g.prompt.shown[0].caption, "Error");
    EXPECT_EQ(g.dlg->rules, nullptr);
  }

  // A list over the stored room: OK refuses, the live list stays.
  g.settings.m_rcon_flags = 0;
  g.inputs = {{"w", std::string(4100, 'c'), 0}};
  g.dlg->NewButton()->click();
  ASSERT_NE(g.dlg->rules, nullptr);
  g.prompt.shown.clear();
  g.dlg->EnableBox()->click();
  g.dlg->OkButton()->click();
  ASSERT_EQ(g.prompt.shown.size(), 1u);
  EXPECT_NE(g.dlg->result(), QDialog::Accepted);
  EXPECT_EQ(g.settings.m_guardRules, nullptr);
  EXPECT_EQ(g.settings.m_rcon_flags, 0);
}

TEST(GuardRuleDlg, TestButtonPlaysTheChosenSound) {
  RecordingSounds sounds;
  CGuardRuleDlg dlg(nullptr, nullptr, &sounds);
  GuardRule rule{1, "w", "Question", "c"};
  dlg.SetRule(rule);
  dlg.InitDialog();
  EXPECT_EQ(dlg.MessageCombo()->currentIndex(), 4);
  dlg.TestButton()->click();
  dlg.MessageCombo()->setCurrentIndex(5);  // "No message"
  dlg.TestButton()->click();
  EXPECT_EQ(sounds.played, std::vector<std::string>{"Question"});
  EXPECT_EQ(dlg.MessageCombo()->itemText(5), "No message");
}
