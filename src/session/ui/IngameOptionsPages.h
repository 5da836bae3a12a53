#pragma once
// "InGame control", "InGame control 2" and "Rcon".
#include "session/IngameOptionsLogic.h"
#include "session/ui/OptionsPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CPDOptionsIngame2 : public COptionsPage {
  Q_OBJECT
 public:
  CPDOptionsIngame2(const OptionsServices& services, QWidget* parent = nullptr);
  int Apply() override;
  // Nothing until the page was shown; else the blacklist edits follow `on`
  // and the "Feature disabled" note shows while they are off.
  void EnableBlacklistControls(bool on);

 protected:
  void Init() override;

 private:
  CIngame2OptionsLogic m_logic;
  QLineEdit *m_email, *m_password, *m_say;
  QLabel *m_emailLabel, *m_passwordLabel, *m_sayLabel, *m_sayText, *m_disabledNote;
};

class CPDOptionsIngame : public COptionsPage {
  Q_OBJECT
 public:
  CPDOptionsIngame(const OptionsServices& services, CPDOptionsIngame2* page2, QWidget* parent = nullptr);
  int Apply() override;

 protected:
  void Init() override;

 private:
  void EnableRule();

  CIngameOptionsLogic m_logic;
  CPDOptionsIngame2* m_page2;
  QCheckBox *m_enable, *m_keepKeyboardMenu, *m_keepCommandMenu;
  QComboBox *m_key, *m_viewTime, *m_group;
  std::vector<QLabel*> m_texts;
};

class CPDOptionsRcon : public COptionsPage {
  Q_OBJECT
 public:
  CPDOptionsRcon(const OptionsServices& services, QWidget* parent = nullptr);
  int Apply() override;
  std::string ErrorText() const override { return m_logic.error.message; }
  std::string ErrorField() const override { return m_logic.error.field; }

 protected:
  void Init() override;

 private:
  void Pull();
  void Rules();
  void Browse();
  void EditGuard();

  const OptionsServices& m_services;
  CRconOptionsLogic m_logic;
  QCheckBox *m_autodetect, *m_restore, *m_stopLogs, *m_autoSort, *m_checkSource, *m_limitOn, *m_saveLogs;
  QLineEdit *m_limit, *m_saveLogsFile;
  QPushButton *m_guard, *m_browse;
};
