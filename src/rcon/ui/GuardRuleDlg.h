#pragma once
#include <QDialog>
#include <string>

#include "rcon/ServerGuard.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class Prompt;

// One server guard rule: the word, the sound ("No message" for none) with a
// button that plays it, and the rcon command.
class CGuardRuleDlg final : public QDialog {
 public:
  // `prompt`: where refusals are shown (null: a message box); `sounds`: the
  // test button's player (null: the desktop's).
  CGuardRuleDlg(QWidget* parent, Prompt* prompt = nullptr, GuardSoundPlayer* sounds = nullptr);
  ~CGuardRuleDlg() override;

  // Word, command and message index from a rule.
  void SetRule(const GuardRule& rule);
  // Controls from the fields; call before exec().
  void InitDialog();

  std::string caption;
  int messageIndex = 0;  // 0-4 the sounds, 5 "No message"
  int okResult = 0;
  std::string command;
  std::string word;

  QLineEdit* WordEdit() const { return m_word; }
  QLineEdit* CommandEdit() const { return m_command; }
  QComboBox* MessageCombo() const { return m_message; }
  QPushButton* TestButton() const { return m_test; }
  QPushButton* OkButton() const { return m_ok; }

  void OnTestSound();
  void OnOK();

 private:
  Prompt* m_prompt;
  GuardSoundPlayer* m_sounds;
  QLineEdit* m_word = nullptr;
  QComboBox* m_message = nullptr;
  QPushButton* m_test = nullptr;
  QLineEdit* m_command = nullptr;
  QPushButton* m_ok = nullptr;
};
