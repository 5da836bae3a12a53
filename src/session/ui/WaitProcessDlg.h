#pragma once
#include <QDialog>

class CWaitProcess;

// "Waiting": modal while a user tool runs. The main tick polls the wait and
// closes the dialog when the tool has ended; Cancel stops waiting at once.
class CWaitProcessDlg : public QDialog {
  Q_OBJECT
 public:
  CWaitProcessDlg(CWaitProcess& wait, QWidget* parent = nullptr);
  void reject() override;

 private:
  CWaitProcess& m_wait;
};
