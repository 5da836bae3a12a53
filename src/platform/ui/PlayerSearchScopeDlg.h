#pragma once
#include <QDialog>

class QCheckBox;
class QRadioButton;

// "Search for Players": whether a player search covers the servers shown
// (Result() 1) or all servers (0). The result is set by OK only.
class CPlayerSearchScopeDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CPlayerSearchScopeDlg(QWidget* parent);

  int Result() const { return m_result; }
  QRadioButton* ShownButton() const { return m_shown; }
  QRadioButton* AllButton() const { return m_all; }

 public slots:
  void accept() override;

 private:
  int m_result = 1;
  QRadioButton* m_shown = nullptr;
  QRadioButton* m_all = nullptr;
  QCheckBox* m_retry = nullptr;  // in the dialog set, hidden; nothing reads it
};
