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

// A change split into what it kept of the old text at its two ends and what
// it brought in between.
struct Change {
  QString head, inserted, tail;
};

// A key, a paste or a cut replaces the selection, or inserts at the cursor,
// so the old state says where the new text went; a change that did not go
// there (a drop elsewhere, an undo) is what differs from the old text at its
// two ends.
Change SplitChange(const QString& before, int from, int to, const QString& after) {
  const QString head = before.left(from), tail = before.mid(to);
  if (after.size() >= head.size() + tail.size() && after.startsWith(head) && after.endsWith(tail))
    return {head, after.mid(head.size(), after.size() - head.size() - tail.size()), tail};
  qsizetype same = 0;
  while (same < before.size() && same < after.size() && before[same] == after[same]) ++same;
  qsizetype end = 0;
  while (end < before.size() - same && end < after.size() - same &&
         before[before.size() - 1 - end] == after[after.size() - 1 - end])
    ++end;
  return {before.left(same), after.mid(same, after.size() - same - end), before.right(end)};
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
    // The box as it stands between changes: an edit's own signal comes before
    // these, so Edited still sees where the cursor stood.
    connect(box, &QLineEdit::textChanged, this, [this, i] { Remember(i); });
    connect(box, &QLineEdit::cursorPositionChanged, this, [this, i] { Remember(i); });
    connect(box, &QLineEdit::selectionChanged, this, [this, i] { Remember(i); });
  }
  row->addStretch(1);
}

void CAddressEdit::Remember(int box) {
  const QLineEdit* b = Box(box);
  State& s = m_kept[static_cast<size_t>(box)];
  s.text = b->text();
  s.cursor = b->cursorPosition();
  if (!b->hasSelectedText())
    s.anchor = s.cursor;
  else
    s.anchor = b->selectionStart() == s.cursor ? b->selectionEnd() : b->selectionStart();
}

void CAddressEdit::Restore(int box, const State& state) {
  QLineEdit* b = Box(box);
  b->setText(state.text);
  if (state.anchor == state.cursor)
    b->setCursorPosition(state.cursor);
  else
    b->setSelection(state.anchor, state.cursor - state.anchor);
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

// Every other change the user makes (a key, a paste, a cut) passes here. The
// "." key never gets this far, so a change that brings a dot, or more than
// one character, is a paste. A key that is no digit is dropped, and one that
// makes a number above 255 is refused with a beep.
void CAddressEdit::Edited(int box, const QString& typed) {
  const State before = m_kept[static_cast<size_t>(box)];
  const Change change = SplitChange(before.text, std::min(before.cursor, before.anchor),
                                    std::max(before.cursor, before.anchor), typed);
  if (change.inserted.size() > 1 || change.inserted.contains('.'))
    return Pasted(box, before, change.inserted, !change.head.isEmpty() || !change.tail.isEmpty());
  const std::optional<QString> octet = OctetText(typed);
  if (!octet) {
    Restore(box, before);
    QApplication::beep();
    return;
  }
  QLineEdit* here = Box(box);
  if (*octet != typed) here->setText(*octet);
  if (octet->size() == 3 && here->cursorPosition() >= 3) MoveTo(box + 1);
}

// A paste counts by what was pasted, never by what it makes beside the digits
// already in the box: a whole address goes over all four boxes, whichever box
// it went into; a shorter text over this box and the ones after it, and only
// into a box left with nothing else, since running into the digits beside it
// would make an address nobody pasted. Blanks around it and a port after ":"
// are no part of an address. A part that is not one to three digits up to
// 255, or more parts than the boxes from there on take, refuses the whole of
// it with a beep: every box keeps what it held.
void CAddressEdit::Pasted(int box, const State& before, const QString& inserted, bool besideDigits) {
  const QStringList parts = inserted.trimmed().section(':', 0, 0).split('.');
  const bool whole = parts.size() == 4;
  const int first = whole ? 0 : box;
  bool taken = first + parts.size() <= 4 && (whole || !besideDigits);
  std::vector<QString> octets;
  for (int k = 0; taken && k < parts.size(); ++k) {
    const std::optional<QString> octet = PastedOctetText(parts[k]);
    if (octet) octets.push_back(*octet);
    taken = octet.has_value();
  }
  if (!taken) {
    Restore(box, before);
    QApplication::beep();
    return;
  }
  for (size_t k = 0; k < octets.size(); ++k) Box(first + static_cast<int>(k))->setText(octets[k]);
  if (octets.size() == 1) {
    if (octets[0].size() == 3) MoveTo(box + 1);
    return;
  }
  const int last = first + static_cast<int>(octets.size()) - 1;
  Box(last)->setFocus(Qt::TabFocusReason);
  Box(last)->end(false);
}
