#pragma once
#include <QWidget>
#include <functional>

#include "rcon/RconGeneral.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class CRconSession;

// The "General" page of the rcon sheet: connect, password, the log group
// and the information the session fills in.
class CRconGeneralPage final : public QWidget, public RconGeneralView {
 public:
  CRconGeneralPage(CRconSession& session, QWidget* parent = nullptr);

  void ReadControls() override;
  void ShowFields() override;
  void ApplyControls(const RconControlStates& states) override;

  QPushButton* ConnectButton() const { return m_connect; }
  QLineEdit* PasswordEdit() const { return m_password; }
  QLabel* StatusLabel() const { return m_status; }
  // The other pages' share of every control-state update.
  std::function<void(const RconControlStates&)> onControls;

 private:
  CRconSession& m_session;
  QGroupBox* m_connectGroup = nullptr;
  QPushButton* m_connect = nullptr;
  QLineEdit* m_password = nullptr;
  QCheckBox* m_remember = nullptr;
  QPushButton* m_startLog = nullptr;
  QLineEdit* m_logTo = nullptr;
  QLineEdit* m_logPort = nullptr;
  QPushButton* m_detectLan = nullptr;
  QPushButton* m_detectInternet = nullptr;
  QPushButton* m_parseLog = nullptr;
  QLabel* m_server = nullptr;
  QLabel* m_status = nullptr;
  QLabel* m_hostName = nullptr;
  QLabel* m_challenge = nullptr;
  QLabel* m_version = nullptr;
  QLabel* m_adminMod = nullptr;
  QLabel* m_clanMod = nullptr;
  QLabel* m_logAddress = nullptr;
  QLabel* m_pellux = nullptr;
};
