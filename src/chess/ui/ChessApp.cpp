#include "chess/ui/ChessApp.h"

#include <QApplication>

void PrepareChessApplication(QApplication& app) { app.setApplicationName("Pawnix!"); }
