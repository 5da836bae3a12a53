#pragma once
#include <QMessageBox>

// A message box that stays inside the available area of its screen: a text
// too long for it (a notice from the network may run to thousands of
// characters) is shown whole in a scrolling area instead of growing the box
// past the screen's edge.
class CScreenBoundMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool m_scrolling = false;
};
