#pragma once
#include <QDialog>
#include <cstdint>
#include <string>

class Prompt;
class QCheckBox;
class QLineEdit;

// "Change current buddy tracker user": buddy id, password and the two
// password options of "buddyt_flags" (bit 0 don't save, bit 1 ask at start).
class CBuddyLoginDlg : public QDialog {
  Q_OBJECT
 public:
  CBuddyLoginDlg(QWidget* parent, Prompt& prompt, int id, const std::string& password, int flags);

  uint32_t Id() const { return m_id; }
  std::string Password() const { return m_password; }
  // "buddyt_flags" with the dialog's two bits.
  int Flags(int flags) const;

  QLineEdit* idEdit;        // 5061
  QLineEdit* passwordEdit;  // 1063
  QCheckBox* askAtStart;    // 5082
  QCheckBox* dontSave;      // 5081

 public slots:
  void accept() override;

 private:
  Prompt& m_prompt;
  bool m_dontSaveWasSet;
  uint32_t m_id = 0;
  std::string m_password;
};
