#include "chess/ui/ChessApp.h"

#include <QApplication>

#include "chess/ui/ChessIcon.h"

void PrepareChessApplication(QApplication& app) {
  app.setApplicationName("Pawnix!");
  // The same picture as the installed menu entry's.
  app.setWindowIcon(ChessIcon());
}
