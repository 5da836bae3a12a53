#pragma once
#include <QWidget>
#include <memory>

#include "rcon/RconControls.h"
#include "rcon/RconPlayers.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class CSortListCtrl;
class CRconSession;
class CPlayerCommands;
class QtClipboard;
class QtSayTargetCombo;

// The "Players" page of the rcon sheet: the present players in a 13-column
// list with team colours and fading marks, the status refresh, the player
// buttons and the player menu.
class CRconPlayersPage final : public QWidget, public RconPlayersView {
 public:
  // `sayTargets`: the Console page's say-target combo (refilled with players).
  CRconPlayersPage(CRconSession& session, QComboBox* sayTargets, QWidget* parent = nullptr);
  ~CRconPlayersPage() override;

  // RconPlayersView
  bool ReadControls() override;
  void ShowFields() override;
  void RefillList() override;
  void RemoveAllRows() override;
  void UpdateRows(const std::vector<PlayerRow*>& rows, uint32_t changedColumns) override;
  void RepaintList() override;
  void ShowPlayerInfo() override;
  PlayerRow* SelectedRow() const override;

  void ApplyControls(const RconControlStates& states);
  // Places the controls for a page of w x h.
  void ResizeControls(int w, int h);

  CSortListCtrl* List() const { return m_list; }
  CPlayerCommands& Commands() { return *m_commands; }
  QPushButton* Button(RconControl control) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void OnRowMenu(int row, int globalX, int globalY);
  // The selected player across a refill: noted before it, selected again
  // after it by the row itself, else by its userid, else by a WonID that
  // names one player; nothing stays selected when none matches.
  void NoteSelectedPlayer();
  int FindNotedPlayer() const;
  void SelectNotedPlayer();

  struct SelectedPlayer {
    const PlayerRow* row = nullptr;  // compared only, never read: it may have left the list
    int32_t userId = 0;              // the last non-zero userid seen
    uint32_t wonId = 0;              // the last WonID seen that names one player
  };
  SelectedPlayer m_selectedPlayer;

  CRconSession& m_session;
  CRconPlayers& m_logic;
  std::unique_ptr<QtClipboard> m_clipboard;
  std::unique_ptr<CPlayerCommands> m_commands;
  std::unique_ptr<QtSayTargetCombo> m_sayTargets;
  CSortListCtrl* m_list = nullptr;
  QGroupBox* m_updateGroup = nullptr;
  QGroupBox* m_banGroup = nullptr;
  QGroupBox* m_adminGroup = nullptr;
  QPushButton* m_update = nullptr;
  QCheckBox* m_autoUpdate = nullptr;
  QLineEdit* m_interval = nullptr;
  QLabel* m_seconds = nullptr;
  QPushButton* m_kick = nullptr;
  QPushButton* m_banIp = nullptr;
  QLabel* m_banFor = nullptr;
  QLineEdit* m_minutes = nullptr;
  QLabel* m_minutesLabel = nullptr;
  QLabel* m_permanent = nullptr;
  QPushButton* m_banId = nullptr;
  QCheckBox* m_banAndKick = nullptr;
  QPushButton* m_changeTeam = nullptr;
  QPushButton* m_bury = nullptr;
  QPushButton* m_slap = nullptr;
  QPushButton* m_slay = nullptr;
  QPushButton* m_voteKick = nullptr;
  QLabel* m_infoLabel = nullptr;
  QLabel* m_info = nullptr;
  QLabel* m_info2 = nullptr;
};
