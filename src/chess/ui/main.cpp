#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "chess/ui/ChessApp.h"
#include "chess/ui/MainForm.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  PrepareChessApplication(app);
  try {
    TForm1 form;  // creates the options window too
    form.show();
    return app.exec();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, "Pawnix!", QString::fromLocal8Bit(e.what()));
    return 1;
  }
}
