#include "controls/SortHeaderCtrl.h"

#include <QAbstractItemModel>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionHeader>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Owners apply only this many stored widths when a layout is set.
constexpr int kAppliedWidths = 13;
}  // namespace

CSortHeaderCtrl::CSortHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsClickable(true);
  setSectionsMovable(false);
  setSortIndicatorShown(false);  // we draw our own mark
  setStretchLastSection(false);
  setHighlightSections(false);
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Columns can be dragged shut, as the user of the old lists was used to;
  // a shut column counts as hidden when widths are saved.
  setMinimumSectionSize(0);
  // Whoever sizes a column (stored widths, defaults, a drag), its heading
  // and its widest cell stay whole; a wider width is kept.
  connect(this, &QHeaderView::sectionResized, this,
          [this](int column, int, int size) {
            if (size > 0) KeepColumnWhole(column);
          });
  // A column inserted at the default width is never resized, so its heading
  // is looked at when it comes: an inserted one on its own once it is in
  // (below), all of them when a model arrives or is reset.
  connect(this, &QHeaderView::sectionCountChanged, this, [this](int, int newCount) {
    if (m_columnsArriving) return;
    for (int i = 0; i < newCount; ++i) KeepColumnWhole(i);
  });
}

void CSortHeaderCtrl::setModel(QAbstractItemModel* newModel) {
  for (const QMetaObject::Connection& c : m_modelConnections) disconnect(c);
  m_modelConnections.clear();
  m_columnsArriving = false;
  QHeaderView::setModel(newModel);
  if (!newModel) return;
  const auto keepWhole = [this](int first, int last) {
    for (int i = std::max(first, 0); i <= last && i < count(); ++i) KeepColumnWhole(i);
  };
  // A heading renamed after its width was set.
  m_modelConnections.push_back(connect(newModel, &QAbstractItemModel::headerDataChanged, this,
                                       [keepWhole](Qt::Orientation, int first, int last) { keepWhole(first, last); }));
  m_modelConnections.push_back(connect(newModel, &QAbstractItemModel::columnsAboutToBeInserted, this,
                                       [this] { m_columnsArriving = true; }));
  // Connected after the header's own handling: the sections are in when the
  // inserted ones are looked at.
  m_modelConnections.push_back(connect(newModel, &QAbstractItemModel::columnsInserted, this,
                                       [this, keepWhole](const QModelIndex&, int first, int last) {
                                         m_columnsArriving = false;
                                         keepWhole(first, last);
                                       }));
}

CSortHeaderCtrl::~CSortHeaderCtrl() = default;

int CSortHeaderCtrl::SetSortIndicator(int column, bool ascending) {
  int previous = m_sortColumn;
  m_sortColumn = column;
  m_ascending = ascending;
  viewport()->update();
  return previous;
}

void CSortHeaderCtrl::SetColumnWidths(std::span<int> widths, int menuMode, std::span<const int> defaults) {
  // Stored widths come from orv.ini, maybe edited by hand: no wider than the
  // screen (a hidden column keeps its sign), which also keeps them within
  // what a section can be, so the sign flip of hiding and showing works.
  const QScreen* s = screen();
  const int most = std::min(maximumSectionSize(), s ? std::max(1, s->geometry().width()) : maximumSectionSize());
  for (int& w : widths) w = std::clamp(w, -most, most);
  m_widths = widths;
  m_defaults = defaults;
  m_menuMode = menuMode;
  if (menuMode == 2) m_menuLimit = 2;
  ApplyWidths(widths, kAppliedWidths);
}

void CSortHeaderCtrl::ApplyWidths(std::span<const int> widths, int count) {
  int n = std::min({count, static_cast<int>(widths.size()), this->count()});
  for (int i = 0; i < n; ++i) SetColumnWidth(i, widths[i] < 0 ? 0 : widths[i]);
}

int CSortHeaderCtrl::ColumnWidth(int column) const {
  if (column < 0 || column >= count() || isSectionHidden(column)) return 0;
  return sectionSize(column);
}

void CSortHeaderCtrl::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= count()) return;
  if (width <= 0) {
    setSectionHidden(column, true);
    return;
  }
  setSectionHidden(column, false);
  resizeSection(column, width);
}

std::unique_ptr<QMenu> CSortHeaderCtrl::BuildColumnMenu() {
  if (m_menuMode == 0) return nullptr;
  auto menu = std::make_unique<QMenu>(this);
  if (!m_defaults.empty()) {
    QAction* action = menu->addAction(QStringLiteral("Default column widths"));
    action->setData(kDefaultWidthsId);
    connect(action, &QAction::triggered, this, [this] { OnDefaultColumnWidths(); });
  }
  menu->addSeparator();

  // The menu has room for 15 columns; the stored widths are only touched
  // inside the owner's array.
  int listed = std::min(count(), kMenuColumns);
  if (m_menuLimit >= 0) listed = std::min(listed, m_menuLimit);
  for (int i = 0; i < listed; ++i) {
    int width = ColumnWidth(i);
    if (i < static_cast<int>(m_widths.size())) {
      if (width > 0)
        m_widths[i] = width;
      else if (m_widths[i] > 0)
        m_widths[i] = -m_widths[i];
    }
    QString text = model() ? model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
    if (text.isEmpty()) text = QStringLiteral("Status");
    QAction* action = menu->addAction(text.left(99));
    action->setCheckable(true);
    action->setChecked(width > 0);
    int id = kToggleColumnFirstId + i;
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { OnToggleColumn(id); });
  }
  return menu;
}

void CSortHeaderCtrl::ShowColumnMenu(const QPoint& globalPos) {
  std::unique_ptr<QMenu> menu = BuildColumnMenu();
  if (!menu) return;
  // Centred horizontally on the cursor.
  menu->exec(globalPos - QPoint(menu->sizeHint().width() / 2, 0));
}

void CSortHeaderCtrl::OnToggleColumn(int commandId) {
  int column = commandId - kToggleColumnFirstId;
  if (column < 0 || column >= count() || column >= static_cast<int>(m_widths.size())) return;
  int& stored = m_widths[column];
  // A never-sized column comes back 10 pixels wide.
  if (stored == 0) stored = -10;
  if (ColumnWidth(column) != 0) {
    SetColumnWidth(column, 0);
    stored = -std::abs(stored);
  } else {
    stored = std::abs(stored);
    SetColumnWidth(column, stored);
  }
}

void CSortHeaderCtrl::OnDefaultColumnWidths() {
  if (m_defaults.empty()) return;
  int n = std::min({m_columnCount, static_cast<int>(m_widths.size()), static_cast<int>(m_defaults.size())});
  for (int i = 0; i < n; ++i) m_widths[i] = m_defaults[i];
  ApplyWidths(m_widths, n);
  if (m_columnCount == 2)
    for (int i = 2; i < count(); ++i) SetColumnWidth(i, 60);
}

void CSortHeaderCtrl::contextMenuEvent(QContextMenuEvent* event) {
  ShowColumnMenu(event->globalPos());
  event->accept();
}

void CSortHeaderCtrl::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_pressed = logicalIndexAt(event->position().toPoint());
  QHeaderView::mousePressEvent(event);
}

void CSortHeaderCtrl::mouseReleaseEvent(QMouseEvent* event) {
  QHeaderView::mouseReleaseEvent(event);
  if (m_pressed >= 0) viewport()->update();
  m_pressed = -1;
}

int CSortHeaderCtrl::HeadingWidth(int column) const {
  QString text = model() ? model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
  if (text.isEmpty()) return 0;
  const int d = MarkMargin();
  // The exact width, rounded up: the text is cut when its room falls short
  // of it by any fraction of a pixel.
  auto known = m_textWidths.constFind(text);
  if (known == m_textWidths.cend())
    known = m_textWidths.insert(text, static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text))));
  return *known + 3 * d + 1;
}

void CSortHeaderCtrl::RaiseColumnMinimum(int column, int width) {
  if (column < 0) return;
  if (column >= static_cast<int>(m_minimums.size())) m_minimums.resize(column + 1, 0);
  m_minimums[column] = std::max(m_minimums[column], width);
  KeepColumnWhole(column);
}

void CSortHeaderCtrl::KeepColumnWhole(int column) {
  if (column < 0 || column >= count() || isSectionHidden(column)) return;
  int size = sectionSize(column);
  int need = HeadingWidth(column);
  if (column < static_cast<int>(m_minimums.size())) need = std::max(need, m_minimums[column]);
  if (size > 0 && size < need) resizeSection(column, need);
}

int CSortHeaderCtrl::MarkMargin() const {
  if (m_markMargin < 0) m_markMargin = 2 * fontMetrics().horizontalAdvance(QLatin1Char(' '));
  return m_markMargin;
}

void CSortHeaderCtrl::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    m_textWidths.clear();
    m_markMargin = -1;
  }
  QHeaderView::changeEvent(event);
}

QRect CSortHeaderCtrl::HeadingTextRect(const QRect& rect, int logicalIndex) const {
  const int d = MarkMargin();
  QRect textRect = rect.adjusted(d, 0, -d, 0);
  if (logicalIndex == m_sortColumn) textRect.adjust(0, 0, -(d + 1), 0);
  return textRect;
}

void CSortHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid()) return;
  painter->save();

  // Section face from the style, without its own text or arrow.
  QStyleOptionHeader opt;
  initStyleOption(&opt);
  opt.rect = rect;
  opt.section = logicalIndex;
  opt.text.clear();
  opt.sortIndicator = QStyleOptionHeader::None;
  bool pressed = logicalIndex == m_pressed;
  if (pressed) opt.state |= QStyle::State_Sunken;
  style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);

  QRect textRect = HeadingTextRect(rect, logicalIndex);
  if (pressed) textRect.translate(1, 2);

  QString text = model() ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
  QVariant alignData = model() ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::TextAlignmentRole) : QVariant();
  Qt::Alignment align = alignData.isValid() ? Qt::Alignment(alignData.toInt()) & Qt::AlignHorizontal_Mask
                                            : Qt::Alignment(Qt::AlignLeft);
  if (!text.isEmpty() && textRect.width() > 0) {
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->setFont(font());
    painter->drawText(textRect, int(align | Qt::AlignVCenter) | Qt::TextSingleLine,
                      fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
  }
  if (logicalIndex == m_sortColumn) DrawSortMark(painter, rect, MarkMargin());
  painter->restore();
}

// The engraved triangle: light edges where the light falls, dark edges in
// the shadow. Coordinates are measured from the section's right and bottom.
void CSortHeaderCtrl::DrawSortMark(QPainter* painter, const QRect& rect, int d) const {
  const int left = rect.left();
  const int top = rect.top();
  const int r = rect.left() + rect.width();
  const int b = rect.top() + rect.height();
  const QPen light(palette().color(QPalette::Light), 1);
  const QPen shadow(palette().color(QPalette::Dark), 1);
  painter->setRenderHint(QPainter::Antialiasing, false);

  if (m_ascending) {
    if (r - 5 * d / 2 + 5 <= left) return;
    QPoint apex(r - 2 * d + 5, top + d - 1);
    QPoint baseLeft(r - 5 * d / 2 + 3, b - d);
    QPoint baseRight(r - 3 * d / 2 + 5, b - d);
    painter->setPen(light);
    painter->drawLine(apex, baseRight);
    painter->drawLine(baseRight, baseLeft);
    painter->setPen(shadow);
    painter->drawLine(baseLeft, apex);
  } else {
    if (r - 3 * d / 2 + 5 <= left) return;
    QPoint topLeft(r - 5 * d / 2 + 4, top + d - 1);
    QPoint topRight(r - 3 * d / 2 + 5, top + d - 1);
    QPoint apex(r - 2 * d + 4, b - d + 1);
    painter->setPen(light);
    painter->drawLine(topRight, apex);
    painter->setPen(shadow);
    painter->drawLine(apex, topLeft);
    painter->drawLine(topLeft, topRight);
  }
}
