#pragma once
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <array>

// An IPv4 address in four boxes, as an address control behaves: typing "."
// or a third digit moves on to the next box. A paste is judged by the pasted
// text alone: a whole address, pasted into any box, fills all four; a shorter
// dotted text fills the boxes from there, up to a ":" that starts a port.
// Each box holds up to three digits; a value above 255 is refused, not
// changed into another, and so is a paste with a part that is not one to
// three digits, with more parts than the boxes from there on take, or that
// would run into the digits beside it in its box. The boxes are named
// "<name>0" to "<name>3".
class CAddressEdit : public QWidget {
 public:
  explicit CAddressEdit(const QString& name, QWidget* parent = nullptr);

  QLineEdit* Box(int i) const { return m_boxes[static_cast<size_t>(i)]; }
  QString Field(int i) const { return Box(i)->text(); }
  void SetField(int i, const QString& text) { Box(i)->setText(text); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A box as it stood before a change: its text, the cursor, and the other
  // end of the selection (the cursor itself when nothing is selected).
  struct State {
    QString text;
    int cursor = 0;
    int anchor = 0;
  };

  void Edited(int box, const QString& text);
  void Pasted(int box, const State& before, const QString& inserted, bool besideDigits);
  void Restore(int box, const State& state);
  void Remember(int box);
  void MoveTo(int box);

  std::array<QLineEdit*, 4> m_boxes{};
  std::array<State, 4> m_kept;  // each box after the last change
};
