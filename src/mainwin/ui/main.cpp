#include <QApplication>

#include "mainwin/ui/MainDlg.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName("orv");
  CMainDlg dlg;
  dlg.show();
  return app.exec();
}
