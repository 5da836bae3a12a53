#pragma once
#include <QColor>
#include <QToolButton>
#include <vector>

class QMenu;

// A tool button that shows its colour and drops down a grid of named colours;
// choosing one sets the button's colour and reports it through afterAccept.
class ColorGridButton : public QToolButton {
  Q_OBJECT
 public:
  struct Entry {
    unsigned colorRef;  // 0x00BBGGRR
    const char* name;   // empty: no name shown
  };
  // The 5 x 5 grid of the toolbar's two colour buttons.
  static const std::vector<Entry>& StandardGrid();

  explicit ColorGridButton(const QString& hint, const QColor& colour, QWidget* parent = nullptr);
  QColor Color() const { return m_colour; }
  void SetColor(const QColor& c);
  // Chooses an entry as a click in the grid would.
  void Accept(const QColor& c);
  QMenu* Popup() const { return m_menu; }

 signals:
  void afterAccept(const QColor& colour);

 private:
  void UpdateIcon();
  QColor m_colour;
  QMenu* m_menu;
};
