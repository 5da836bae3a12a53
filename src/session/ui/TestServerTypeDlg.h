#pragma once
#include <QDialog>
#include <string>

class QRadioButton;

// "Server type for the test": which server the messenger or IRC status test
// pretends to join. The caller sets the type and the current server's
// description, runs it and reads the type after OK.
class CTestServerTypeDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CTestServerTypeDlg(QWidget* parent = nullptr);
  int serverType = 0;       // 0..3
  std::string description;  // of the current server; empty: none selected

  int exec() override;
  void accept() override;

 private:
  QRadioButton* m_buttons[4];
};
