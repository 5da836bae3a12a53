#pragma once
#include <QDialog>
#include <optional>

class QCheckBox;
class QRadioButton;

// "Import WonID/IP database": how imported entries merge with existing ones.
class CWonIDImportRulesDlg : public QDialog {
  Q_OBJECT
 public:
  // times: the imported entries carry their own edit times.
  CWonIDImportRulesDlg(QWidget* parent, bool times);
  int Result() const;
  // The rule flags, nothing when cancelled.
  static std::optional<int> Ask(QWidget* parent, bool times);

  QRadioButton* replace;
  QRadioButton* keep;
  QRadioButton* older;
  QCheckBox* promptEach;
  QCheckBox* olderCheck;

 private:
  void UpdateControls();
  bool m_times;
};
