#include <QApplication>

#include "chess/ui/MainForm.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName("Pawnix!");
  app.setApplicationDisplayName("Pawnix!");
  TForm1 form;
  form.show();
  return app.exec();
}
