#include "chess/ui/MainForm.h"

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle("Pawnix! 2.0");
  resize(640, 560);
}
