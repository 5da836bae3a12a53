#pragma once
#include <QMainWindow>

// The main window of orv.
class CMainDlg : public QMainWindow {
  Q_OBJECT
 public:
  explicit CMainDlg(QWidget* parent = nullptr);
};
