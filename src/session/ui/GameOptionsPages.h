#pragma once
// "Game Options" and "Extended Options".
#include "session/GameOptionsLogic.h"
#include "session/ui/OptionsPage.h"

class CAddressEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

class CPDOptionsGames : public COptionsPage {
  Q_OBJECT
 public:
  CPDOptionsGames(const OptionsServices& services, QWidget* parent = nullptr);
  int Apply() override;
  std::string ErrorText() const override { return m_logic.error.message; }
  std::string ErrorField() const override { return m_logic.error.field; }
  // "Autodetect": scans the usual game folders and reports what it found.
  void StartAutodetect();

 protected:
  void Init() override;

 private:
  void Pull();
  void Rules();
  void FillList();
  void NewEntry();
  void EditEntry();
  void DeleteEntry();
  std::string SelectedMod() const;

  const OptionsServices& m_services;
  CGameOptionsLogic m_logic;
  QRadioButton *m_full, *m_windowed;
  QLabel* m_widthLabel;
  QComboBox *m_width, *m_priority;
  QCheckBox *m_numericPing, *m_zone, *m_safe, *m_console, *m_noJoy, *m_noIpx, *m_rconIP, *m_rconPort, *m_rconPass;
  QCheckBox *m_clientportOn, *m_disableOnPaPb;
  QLineEdit *m_others, *m_clientport;
  QTreeWidget* m_list;
  QPushButton *m_edit, *m_delete;
};

class CPDOptionsExtended : public COptionsPage {
  Q_OBJECT
 public:
  CPDOptionsExtended(const OptionsServices& services, QWidget* parent = nullptr);
  int Apply() override;
  std::string ErrorText() const override { return m_logic.error.message; }
  std::string ErrorField() const override { return m_logic.error.field; }

 protected:
  void Init() override;

 private:
  void Pull();
  void Rules();

  CExtendedOptionsLogic m_logic;
  QLineEdit* m_fields[6];
  QCheckBox *m_limit, *m_onlyOne, *m_dontNotify;
  QComboBox* m_masterChoice;
  QRadioButton *m_manual, *m_choose;
  CAddressEdit* m_address = nullptr;
  QLabel *m_ipLabel, *m_portLabel;
};
