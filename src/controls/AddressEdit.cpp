#include "controls/AddressEdit.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

// One box's text as typed: its digits, at most three; nothing when they
// make a number above 255, which no box takes.
std::optional<QString> OctetText(const QString& part) {
  QString digits;
  for (QChar c : part)
    if (c.isDigit() && digits.size() < 3) digits += c;
  if (digits.toInt() > 255) return std::nullopt;
  return digits;
}

// One box's text as pasted: taken only as it stands, one to three digits and
// at most 255. Anything else is no part of an IPv4 address (a longer number,
// an IPv6 address, nothing between two dots), and cutting it down or leaving
// a box empty would make another address.
std::optional<QString> PastedOctetText(const QString& part) {
  if (part.isEmpty() || part.size() > 3) return std::nullopt;
  for (QChar c : part)
    if (c < u'0' || c > u'9') return std::nullopt;
  if (part.toInt() > 255) return std::nullopt;
  return part;
}

// How many characters a change brought in: the new text less what it shares
// with the old at both ends. A key brings one; a paste may bring any number.
qsizetype InsertedLength(const QString& before, const QString& after) {
  qsizetype head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  qsizetype tail = 0;
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  return after.size() - head - tail;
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
    // What the box holds once a change is through (an edit's own signal
    // carries the text before Edited mended it).
    connect(box, &QLineEdit::textChanged, this, [this, i](const QString& text) {
      if (Box(i)->text() == text) m_kept[static_cast<size_t>(i)] = text;
    });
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
// dotted text is split over this box and the ones after it, and a whole
// address (four parts) over all four, whichever box it went into; blanks
// around it and a port after ":" are no part of an address. A key that is no
// digit is dropped; a number above 255 is refused, as the whole of a paste
// that holds one, a part that is not one to three digits, or more parts than
// the boxes from there on take, with a beep: every box keeps what it held.
void CAddressEdit::Edited(int box, const QString& typed) {
  const bool pasted = InsertedLength(m_kept[static_cast<size_t>(box)], typed) > 1;
  const QString text = typed.trimmed().section(':', 0, 0);
  const QStringList parts = text.split('.');
  QLineEdit* here = Box(box);
  const auto refuse = [&] {
    const QString kept = m_kept[static_cast<size_t>(box)];
    const int cursor = here->cursorPosition() - static_cast<int>(typed.size() - kept.size());
    here->setText(kept);
    here->setCursorPosition(std::max(0, cursor));
    QApplication::beep();
  };
  const int first = pasted && parts.size() == 4 ? 0 : box;
  if (pasted && first + parts.size() > 4) return refuse();
  std::vector<QString> octets;
  for (int k = 0; k < parts.size() && first + k < 4; ++k) {
    const std::optional<QString> octet = pasted ? PastedOctetText(parts[k]) : OctetText(parts[k]);
    if (!octet) return refuse();
    octets.push_back(*octet);
  }
  if (parts.size() == 1) {
    if (octets[0] != typed) here->setText(octets[0]);
    if (octets[0].size() == 3 && here->cursorPosition() >= 3) MoveTo(box + 1);
    return;
  }
  const int last = first + static_cast<int>(octets.size()) - 1;
  for (size_t k = 0; k < octets.size(); ++k) Box(first + static_cast<int>(k))->setText(octets[k]);
  Box(last)->setFocus(Qt::TabFocusReason);
  Box(last)->end(false);
}
