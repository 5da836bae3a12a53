#pragma once
#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>

class Prompt;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// Authorization: request mode asks a user for the right to add them (with a
// reason); answer mode shows another user's request.
class CBuddyAuthDlg : public QDialog {
  Q_OBJECT
 public:
  enum Mode { kAnswer = 0, kRequest = 1 };
  CBuddyAuthDlg(QWidget* parent, Prompt& prompt, int mode, const std::string& nickname, uint32_t id,
                const std::string& reason, bool addAllowed);

  // 1: the OK button (request, or authorize and add); 0: "Authorize".
  int Result() const { return m_result; }
  std::string Reason() const { return m_reason; }
  // "Information": the requester's details, the dialog staying open.
  std::function<void(uint32_t id)> onInformation;

  QPlainTextEdit* reasonEdit;  // 1061
  QPushButton* okButton;
  QPushButton* authorizeButton;  // 5076
  QPushButton* declineButton;    // 5077
  QPushButton* infoButton;       // 5078
  QPushButton* cancelButton;

 public slots:
  void accept() override;

 private:
  Prompt& m_prompt;
  int m_mode;
  uint32_t m_id;
  int m_result = 0;
  std::string m_reason;
};
