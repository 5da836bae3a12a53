#pragma once
// "IRC": what the game launch writes into the IRC clients, per server kind,
// and which channels get it.
#include "session/IrcOptionsLogic.h"
#include "session/ui/OptionsPage.h"

class CTemplateEdit;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class IRC_Settings : public COptionsPage {
  Q_OBJECT
 public:
  // The scripts page is applied before the status test, as OK would.
  IRC_Settings(const OptionsServices& services, COptionsPage* scriptsPage, QWidget* parent = nullptr);
  int Apply() override;
  // 0 public, 1 password protected, 2 public password protected.
  int ShownKind() const { return m_logic.Kind(); }

 protected:
  void Init() override;

 private:
  void Pull();
  void Push();
  void ShowDefaults();
  void OnServerKindChanged();
  void OnTest();

  const OptionsServices& m_services;
  COptionsPage* m_scriptsPage;
  CIrcOptionsLogic m_logic;
  QGroupBox* m_kindGroup;
  QRadioButton* m_kinds[3];
  QCheckBox *m_awayOn, *m_beforeOn, *m_afterOn;
  CTemplateEdit *m_away, *m_before, *m_after;
  QPushButton *m_awayMenu, *m_beforeMenu, *m_afterMenu;
  QCheckBox *m_support, *m_minimize, *m_quit;
  QCheckBox* m_whitelistOn;
  QLineEdit *m_whitelist, *m_blacklist;
  QLabel *m_whitelistNote, *m_blacklistLabel, *m_blacklistNote;
};
