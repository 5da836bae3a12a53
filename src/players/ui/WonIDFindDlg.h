#pragma once
#include <QDialog>
#include <string>

class CHistoryComboBox;
class Prompt;
class QCheckBox;
class QRadioButton;

// "Find": the search text with the last five searches, and the find flags.
class CWonIDFindDlg : public QDialog {
  Q_OBJECT
 public:
  CWonIDFindDlg(QWidget* parent, Prompt& prompt, const std::string& text, int flags);
  int Flags() const;
  std::string Text() const { return m_text; }
  // On OK: the text and flags (stored in the settings); false when cancelled.
  static bool Ask(QWidget* parent, Prompt& prompt, std::string& text, int& flags);

  CHistoryComboBox* combo;
  QCheckBox* caseSensitive;
  QCheckBox* substring;
  QCheckBox* names;
  QCheckBox* comments;
  QRadioButton* up;
  QRadioButton* down;

 private:
  void OnOk();
  Prompt& m_prompt;
  std::string m_text;
};
