#include "controls/AddressEdit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStringList>

namespace {

// One box's text: its digits, at most three, and at most 255.
QString OctetText(const QString& part) {
  QString digits;
  for (QChar c : part)
    if (c.isDigit() && digits.size() < 3) digits += c;
  if (digits.toInt() > 255) digits = "255";
  return digits;
}

}  // namespace

CAddressEdit::CAddressEdit(const QString& name, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 4; ++i) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name + QString::number(i));
    box->setMaximumWidth(45);
    box->installEventFilter(this);
    m_boxes[static_cast<size_t>(i)] = box;
    row->addWidget(box);
    if (i < 3) row->addWidget(new QLabel(".", this));
    connect(box, &QLineEdit::textEdited, this, [this, i](const QString& text) { Edited(i, text); });
  }
  row->addStretch(1);
}

void CAddressEdit::MoveTo(int box) {
  if (box > 3) return;
  Box(box)->setFocus(Qt::TabFocusReason);
  Box(box)->selectAll();
}

// "." moves on to the next box once this one holds a number (in a box just
// reached, whose number is all selected, it is no step further).
bool CAddressEdit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == ".") {
    for (int i = 0; i < 4; ++i) {
      QLineEdit* box = Box(i);
      if (box != watched) continue;
      if (!box->text().isEmpty() && box->selectedText() != box->text()) MoveTo(i + 1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Every other change the user makes (a key, a paste, a cut) passes here: a
// dotted text is split over this box and the ones after it.
void CAddressEdit::Edited(int box, const QString& text) {
  const QStringList parts = text.split('.');
  QLineEdit* here = Box(box);
  if (parts.size() == 1) {
    const QString clean = OctetText(text);
    if (clean != text) here->setText(clean);
    if (clean.size() == 3 && here->cursorPosition() >= 3) MoveTo(box + 1);
    return;
  }
  int last = box;
  for (int k = 0; k < parts.size() && box + k < 4; ++k) {
    last = box + k;
    Box(last)->setText(OctetText(parts[k]));
  }
  Box(last)->setFocus(Qt::TabFocusReason);
  Box(last)->end(false);
}
