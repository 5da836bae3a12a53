#pragma once
#include <QDialog>
#include <string>

class Prompt;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// "Edit Nickname": one nickname of a buddy and its match type.
class CEditNicknameDlg : public QDialog {
  Q_OBJECT
 public:
  CEditNicknameDlg(QWidget* parent, Prompt& prompt, const std::string& nickname, int type, bool add);

  std::string Nickname() const { return m_nickname; }
  int Type() const { return m_type; }
  // Opens the dialog; on OK the nickname and type are written back.
  static bool Edit(QWidget* parent, Prompt& prompt, std::string& nickname, int& type, bool add);

  QLineEdit* nicknameEdit;  // 1061
  QCheckBox* caseSensitive;  // 1305
  QRadioButton* exact;
  QRadioButton* substring;
  QRadioButton* beginning;
  QRadioButton* end;

 public slots:
  void accept() override;

 private:
  Prompt& m_prompt;
  std::string m_nickname;
  int m_type = 0;
};
