#pragma once
#include <QWidget>
#include <array>
#include <string>

#include "rcon/RconAdminMod.h"
#include "rcon/RconControls.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class CHistoryComboBox;
class CRconSession;

// The "Admin Mod" page: six history lines whose Enter sends like their
// button, two colour lists, votes and the fun commands.
class CRconAdminModPage final : public QWidget {
 public:
  // The lines, in the order of their Enter callback data.
  enum Line { AdminCmd, AdminChat, TypeSay, AdminSay, CenterSay, VoteSay, LineCount };

  CRconAdminModPage(CRconSession& session, QWidget* parent = nullptr);
  ~CRconAdminModPage() override;

  CRconAdminMod& Logic() { return m_admin; }
  CHistoryComboBox* Combo(Line line) const { return m_lines[line].combo; }
  QPushButton* SendButton(Line line) const { return m_lines[line].send; }
  QComboBox* CenterColor() const { return m_centerColor; }
  QComboBox* TypeColor() const { return m_typeColor; }
  void ApplyControls(const RconControlStates& states);
  // The "Send" of a line (also Enter in its combo).
  void Send(Line line);

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  struct LineWidgets {
    CHistoryComboBox* combo = nullptr;
    QPushButton* send = nullptr;
    std::string* history = nullptr;  // the settings record's 20 entries
    CRconAdminModPage* page = nullptr;
    Line line = AdminCmd;
  };
  void ReadControls();
  void ShowFields();

  CRconSession& m_session;
  CRconAdminMod m_admin;
  std::array<LineWidgets, LineCount> m_lines;
  QLineEdit* m_adminId = nullptr;
  QCheckBox* m_identify = nullptr;
  QCheckBox* m_funMode = nullptr;
  QPushButton* m_disco = nullptr;
  QPushButton* m_voteRestart = nullptr;
  QComboBox* m_centerColor = nullptr;
  QComboBox* m_typeColor = nullptr;
};
