#include "mainwin/ui/MainDlg.h"

CMainDlg::CMainDlg(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle("Orvane");
  resize(900, 600);
}
