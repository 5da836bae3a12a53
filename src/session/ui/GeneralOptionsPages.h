#pragma once
// "General Options", "Anticheats / Tools" and "Action on game startup".
#include "session/GeneralOptionsLogic.h"
#include "session/ui/OptionsPage.h"

class CTemplateEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

class CPDOptionsGeneral : public COptionsPage {
  Q_OBJECT
 public:
  CPDOptionsGeneral(const OptionsServices& services, QWidget* parent = nullptr);
  int Apply() override;

 protected:
  void Init() override;

 private:
  void Pull();
  void Push();
  void OnPreset();

  CGeneralOptionsLogic m_logic;
  QSlider* m_serverAlter;
  QCheckBox* m_autoPing;
  QSlider* m_pingDelay;
  QLabel* m_pingDelayText;
  QCheckBox *m_getwonids, *m_getPelluxWonids, *m_autoApplyFilter, *m_beep, *m_askBeforeSave;
  QSlider* m_portAnz;
  QLabel* m_portAnzText;
  QComboBox* m_preset;
  QCheckBox *m_fastmode, *m_dontGetRules, *m_dontGetPlayers;
  QRadioButton* m_startup[4];
};

class CPDOptionsPBTools : public COptionsPage {
  Q_OBJECT
 public:
  CPDOptionsPBTools(const OptionsServices& services, int startPage, QWidget* parent = nullptr);
  int Apply() override;
  // Opens the program chooser of an anticheat (0..2) or a tool (3..5).
  void Browse(int which);

 protected:
  void Init() override;

 private:
  struct Row {
    QComboBox* mode;
    CTemplateEdit* command;
    QPushButton *browse, *placeholders;
    QCheckBox *ask, *closeInstead, *closeDisconnect, *closeQuit, *wait;
  };
  void Pull();
  void Push();
  void UpdateStates();

  const OptionsServices& m_services;
  CToolsOptionsLogic m_logic;
  QCheckBox *m_noAnticheats, *m_askBeforeStart, *m_startWithOrv, *m_closeAfterPlaying, *m_closeAfterQuitting;
  QLabel* m_links[3];
  QLineEdit* m_paths[3];
  QPushButton* m_acBrowse[3];
  Row m_rows[3];
};

class CPDOptionsJoinGeneral : public COptionsPage {
  Q_OBJECT
 public:
  CPDOptionsJoinGeneral(const OptionsServices& services, QWidget* parent = nullptr);
  int Apply() override;

 protected:
  void Init() override;

 private:
  CJoinOptionsLogic m_logic;
  QComboBox *m_onRunGame, *m_winAmp;
  QCheckBox* m_viewGameOptions;
};
