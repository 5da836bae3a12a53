#include "chess/ui/ColorGridButton.h"

#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

#include "chess/ui/ChessBoardView.h"

const std::vector<ColorGridButton::Entry>& ColorGridButton::StandardGrid() {
  static const std::vector<Entry> grid = {
      {0x0000FF, "Red"},    {0x00FFFF, "Yellow"}, {0x0000FF80, ""},     {0xFFFF00, "Aqua"},   {0xFF00FF, "Fuchsia"},
      {0x00404080, ""},     {0x000080FF, ""},     {0x008000, "Green"},  {0x008080FF, ""},     {0x008000FF, ""},
      {0x000080, "Maroon"}, {0xFF0000, "Blue"},   {0x00A00000, ""},     {0x800080, "Purple"}, {0x00FF0080, ""},
      {0x008080, "Olive"},  {0x808080, "Gray"},   {0xC0C0C0, "Silver"}, {0x0080FF80, ""},     {0x00800040, ""},
      {0x000000, "Black"},  {0x00C080FF, ""},     {0x00FF80FF, ""},     {0x00C08000, ""},     {0xFFFFFF, "White"},
  };
  return grid;
}

ColorGridButton::ColorGridButton(const QString& hint, const QColor& colour, QWidget* parent)
    : QToolButton(parent), m_colour(colour), m_menu(new QMenu(this)) {
  setToolTip(hint);
  setStatusTip(hint);
  setPopupMode(QToolButton::InstantPopup);
  auto* grid = new QWidget(m_menu);
  auto* layout = new QGridLayout(grid);
  layout->setSpacing(2);
  layout->setContentsMargins(4, 4, 4, 4);
  const auto& entries = StandardGrid();
  for (size_t i = 0; i < entries.size(); ++i) {
    QColor c = ColorRefToQColor(entries[i].colorRef);
    auto* cell = new QToolButton(grid);
    cell->setFixedSize(20, 20);
    cell->setAutoRaise(true);
    cell->setStyleSheet(QString("QToolButton { background: %1; border: 1px solid #404040; }").arg(c.name()));
    if (*entries[i].name) cell->setToolTip(entries[i].name);
    cell->setObjectName(QString("colour%1").arg(i));
    connect(cell, &QToolButton::clicked, this, [this, c] {
      m_menu->close();
      Accept(c);
    });
    layout->addWidget(cell, static_cast<int>(i / 5), static_cast<int>(i % 5));
  }
  auto* action = new QWidgetAction(m_menu);
  action->setDefaultWidget(grid);
  m_menu->addAction(action);
  setMenu(m_menu);
  UpdateIcon();
}

void ColorGridButton::SetColor(const QColor& c) {
  m_colour = c;
  UpdateIcon();
}

void ColorGridButton::Accept(const QColor& c) {
  SetColor(c);
  emit afterAccept(c);
}

void ColorGridButton::UpdateIcon() {
  // Fill-colour mode: the glyph is a swatch of the current colour.
  QPixmap swatch(16, 16);
  swatch.fill(m_colour);
  QPainter p(&swatch);
  p.setPen(Qt::black);
  p.drawRect(0, 0, 15, 15);
  setIcon(QIcon(swatch));
}
