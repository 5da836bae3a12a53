#pragma once
#include <QDialog>
#include <string>

#include "core/ServerOptionsLogic.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// "Server Options (Passwords,..)": the passwords, plug-in keys, display name
// and slot override of one server. Construction already writes the default
// plug-in keys into an empty record; OK writes everything back, unless the
// server left the list meanwhile (the dialog then ends as Cancel would, and
// `notice`, when given, says why).
class CServerOptionsDlg : public QDialog {
  Q_OBJECT
 public:
  CServerOptionsDlg(QWidget* parent, const std::string& title, const ServerHold& server, bool rconEnabled,
                    bool needsPassword, Prompt* notice = nullptr);
  ~CServerOptionsDlg() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnOk();

  CServerOptionsLogic m_logic;
  QLineEdit* m_joinPassword = nullptr;
  QCheckBox* m_public = nullptr;
  QLineEdit* m_alias = nullptr;
  QLabel* m_rconLabel = nullptr;
  QLineEdit* m_rconPassword = nullptr;
  QLineEdit* m_adminKey = nullptr;
  QLineEdit* m_adminPassword = nullptr;
  QLineEdit* m_clanKey = nullptr;
  QLineEdit* m_clanPassword = nullptr;
  QComboBox* m_slots = nullptr;
};
