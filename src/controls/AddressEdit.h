#pragma once
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <array>

// An IPv4 address in four boxes, as an address control behaves: typing "."
// or a third digit moves on to the next box; a whole address pasted into any
// box fills all four, and a shorter dotted text the boxes from there, up to a
// ":" that starts a port. Each box holds up to three digits; a value above
// 255 is refused, not changed into another, and so is a paste with a part
// that is not one to three digits or with more parts than the boxes from
// there on take. The boxes are named "<name>0" to "<name>3".
class CAddressEdit : public QWidget {
 public:
  explicit CAddressEdit(const QString& name, QWidget* parent = nullptr);

  QLineEdit* Box(int i) const { return m_boxes[static_cast<size_t>(i)]; }
  QString Field(int i) const { return Box(i)->text(); }
  void SetField(int i, const QString& text) { Box(i)->setText(text); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Edited(int box, const QString& text);
  void MoveTo(int box);

  std::array<QLineEdit*, 4> m_boxes{};
  std::array<QString, 4> m_kept;  // each box's text after the last change
};
