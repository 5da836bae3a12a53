#pragma once
#include <QDialog>
#include <functional>
#include <string>

#include "rcon/ServerGuard.h"

class QCheckBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class CGuardRuleDlg;
class CSettingsRecord;
class Prompt;

// "Server Guard": the rule list with a check box per rule, new, edit and
// delete, and the switch for the whole guard. It edits the caller's list
// (`rules`); OK makes the settings' live list an independent copy of it and
// sets bit 0 of "rcon_flags". The caller stores the edited list and frees it.
class CServerGuardDlg final : public QDialog {
 public:
  CServerGuardDlg(CSettingsRecord& settings, QWidget* parent = nullptr, Prompt* prompt = nullptr,
                  GuardSoundPlayer* sounds = nullptr);
  ~CServerGuardDlg() override;

  GuardRule* rules = nullptr;  // the edited list (the caller's)
  int guardEnabled = 0;        // "Enable Server Guard"

  // Runs a rule dialog; true when it ended with OK. Tests replace it.
  std::function<bool(CGuardRuleDlg&)> runRuleDialog;

  // Set-up once `rules` is set (exec() runs it when not done yet).
  void InitDialog();
  int exec() override;

  void FillRuleList(const GuardRule* head);
  void OnEnableServerGuard();
  void OnNewRule();
  void OnEditRule();
  void OnDeleteRule();
  void OnRuleItemChanged(QTreeWidgetItem* item, int column);
  void OnOK();

  QTreeWidget* RuleList() const { return m_list; }
  QCheckBox* EnableBox() const { return m_enable; }
  QPushButton* NewButton() const { return m_new; }
  QPushButton* EditButton() const { return m_edit; }
  QPushButton* DeleteButton() const { return m_delete; }
  QPushButton* OkButton() const { return m_ok; }

 private:
  // The first rule whose three texts equal the row's, else the last rule.
  GuardRule* FindRuleForRow(QTreeWidgetItem* item) const;
  static bool SameTexts(const GuardRule& rule, QTreeWidgetItem* item);
  void SetRowTexts(QTreeWidgetItem* item, const std::string& word, const std::string& message,
                   const std::string& command);
  bool RunRuleDialog(CGuardRuleDlg& dialog);

  CSettingsRecord& m_settings;
  Prompt* m_prompt;
  GuardSoundPlayer* m_sounds;
  bool m_initialised = false;
  QTreeWidget* m_list = nullptr;
  QCheckBox* m_enable = nullptr;
  QPushButton* m_new = nullptr;
  QPushButton* m_edit = nullptr;
  QPushButton* m_delete = nullptr;
  QPushButton* m_ok = nullptr;
};
