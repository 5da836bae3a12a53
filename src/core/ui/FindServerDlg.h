#pragma once
#include <QDialog>
#include <string>

#include "controls/HistoryComboBox.h"

class CServerManager;
class CSettingsRecord;
class QCheckBox;
class QRadioButton;

// "Search in Server List": a server name (part of it) or an exact address to
// find in the shown list. The two combo boxes remember the last ten searches
// ("SearchNames", "SearchIPs"); the mode and the case box are kept in
// "SearchName" and "SearchCase".
class CFindServerDlg : public QDialog {
  Q_OBJECT
 public:
  CFindServerDlg(QWidget* parent, CSettingsRecord& settings);

  // After OK: the text to find.
  const std::string& ResultText() const { return m_result; }

  QRadioButton* NameButton() const { return m_byName; }
  QRadioButton* AddressButton() const { return m_byAddress; }
  CHistoryComboBox* NameCombo() const { return m_names; }
  CHistoryComboBox* AddressCombo() const { return m_addresses; }
  QCheckBox* CaseBox() const { return m_case; }

  // The Edit-menu commands: "Find" asks for the text and starts at the top;
  // "Continue find" goes on after the last match (or asks when nothing was searched yet).
  static void FindCommand(QWidget* parent, CServerManager& manager);
  static void ContinueFindCommand(QWidget* parent, CServerManager& manager);

 public slots:
  void accept() override;

 private:
  void SetMode(bool byName);

  CSettingsRecord& m_settings;
  QRadioButton* m_byName = nullptr;
  QRadioButton* m_byAddress = nullptr;
  CHistoryComboBox* m_names = nullptr;
  CHistoryComboBox* m_addresses = nullptr;
  QCheckBox* m_case = nullptr;
  std::string m_result;
};
