#include <QApplication>
#include <QMessageBox>
#include <csignal>
#include <exception>

#include "chess/ui/ChessApp.h"
#include "chess/ui/MainForm.h"

int main(int argc, char** argv) {
  // A file-size limit (ulimit -f) makes a save fail with its message, not end the game.
  std::signal(SIGXFSZ, SIG_IGN);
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
