#pragma once
#include <QDialog>
#include <map>

#include "core/LanSearchState.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class CSettingsRecord;

// "Search LAN for servers": switches the LAN search, its port range and its
// options. The values and enabling rules live in LanSearchState.
class CLanSearchDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CLanSearchDlg(const LanSearchState& state, QWidget* parent = nullptr);

  // The values as the controls show them.
  LanSearchState State() const;
  // Runs the dialog on the settings; on OK stores them and returns true.
  static bool Edit(CSettingsRecord& settings, QWidget* parent);

 private:
  void ApplyRules();
  QCheckBox* m_search = nullptr;
  QRadioButton* m_default = nullptr;
  QRadioButton* m_manual = nullptr;
  QSpinBox* m_from = nullptr;
  QSpinBox* m_to = nullptr;
  QLabel* m_toLabel = nullptr;
  std::map<int, QCheckBox*> m_flagBoxes;  // by control id
};
