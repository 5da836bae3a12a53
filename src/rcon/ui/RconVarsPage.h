#pragma once
#include <QWidget>
#include <array>

#include "rcon/RconControls.h"
#include "rcon/RconVars.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class CRconSession;

// The "Vars" page: the server variables as check boxes and edits.
class CRconVarsPage final : public QWidget {
 public:
  CRconVarsPage(CRconSession& session, QWidget* parent = nullptr);
  ~CRconVarsPage() override;

  CRconVars& Logic() { return m_vars; }
  void ApplyControls(const RconControlStates& states);

 private:
  void ReadControls();
  void ShowFields();

  CRconSession& m_session;
  CRconVars m_vars;
  std::array<QCheckBox*, CRconVars::kCount> m_checks{};
  std::array<QLineEdit*, CRconVars::kCount - 1> m_edits{};
  QLineEdit* m_matrix = nullptr;
  QPushButton* m_refresh = nullptr;
  QPushButton* m_apply = nullptr;
  QPushButton* m_setPassword = nullptr;
  QPushButton* m_clearPassword = nullptr;
  QPushButton* m_restart1 = nullptr;
  QPushButton* m_restart = nullptr;
};
