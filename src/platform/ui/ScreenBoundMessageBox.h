#pragma once
#include <QMessageBox>

class QLabel;

// A message box that stays inside the available area of its screen and
// shows its whole text and title. A text too long for the box as the
// toolkit sizes it (a notice from the network may run to thousands of
// characters, or be one long address) takes the room the screen has and,
// when that is not enough either, scrolls: down for lines, across for a run
// that cannot be wrapped.
class CScreenBoundMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Sizes the box (again after the toolkit has sized it).
  void Fit();
  void MoveLabelIntoScroll(QLabel* label);

  bool m_scrolling = false;
  bool m_fitting = false;
  QSize m_chrome;  // what the box needs beside its text
};
