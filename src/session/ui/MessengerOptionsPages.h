#pragma once
// "Instant Messenger" and "mIRC/gIRC scripts".
#include "session/MessengerOptionsLogic.h"
#include "session/ui/OptionsPage.h"

class CTemplateEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CPDOptionsICQ : public COptionsPage {
  Q_OBJECT
 public:
  CPDOptionsICQ(const OptionsServices& services, QWidget* parent = nullptr);
  int Apply() override;
  // Reads the controls back and applies the enabling rule.
  void UpdateControls();

 protected:
  void Init() override;

 private:
  void Pull();
  void Push();
  void SwitchMessageKind();
  void Test();

  const OptionsServices& m_services;
  CMessengerOptionsLogic m_logic;
  QCheckBox *m_minimize, *m_quit, *m_icq, *m_trillian, *m_miranda, *m_returnBox, *m_msn, *m_yahoo, *m_yahooBackBox;
  QCheckBox *m_setMessage, *m_aim;
  QLabel* m_stateLabel;
  QComboBox *m_status, *m_status2, *m_msnStatus, *m_yahooState, *m_yahooBack;
  QGroupBox* m_kindGroup;
  QRadioButton* m_kinds[3];
  QLabel* m_messageLabel;
  CTemplateEdit* m_message;
  QPushButton* m_placeholders;
};

class CPDOptionsIRC_Skripts : public COptionsPage {
  Q_OBJECT
 public:
  CPDOptionsIRC_Skripts(const OptionsServices& services, QWidget* parent = nullptr);
  int Apply() override;
  void UpdateScriptStatus(int action);

 protected:
  void Init() override;

 private:
  void Pull();
  void ShowStatus();

  CScriptOptionsLogic m_logic;
  QPushButton *m_linkButton, *m_linkRefresh, *m_triggerButton, *m_triggerRefresh, *m_placeholders;
  QLabel *m_linkHint, *m_triggerHint, *m_triggerLabel, *m_responseLabel, *m_triggerNote;
  QComboBox* m_triggerName;
  CTemplateEdit* m_response;
  QCheckBox* m_changeNick;
  QLineEdit* m_nick;
  QCheckBox* m_logType;
};
