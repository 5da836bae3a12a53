#include "platform/ui/ScreenBoundMessageBox.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <algorithm>

#include "platform/ui/WindowFit.h"

namespace {

// The label shows all of its text at its present size.
bool ShowsWholeText(const QLabel* label) {
  if (label->wordWrap())
    return label->minimumSizeHint().width() <= label->width() &&
           label->heightForWidth(label->width()) <= label->height();
  const QSize need = label->sizeHint();
  return need.width() <= label->width() && need.height() <= label->height();
}

// The width of the text's longest line, unwrapped, with the label's margins.
int UnwrappedWidth(const QLabel* label) {
  const QMargins m = label->contentsMargins();
  const QRect lines = QFontMetrics(label->font()).boundingRect(QRect(0, 0, 1 << 24, 1 << 24), Qt::TextExpandTabs,
                                                              label->text());
  return lines.width() + m.left() + m.right() + 2 * label->margin() + 2;
}

}  // namespace

bool CScreenBoundMessageBox::event(QEvent* event) {
  // The toolkit sizes the box again at every layout request, and turns the
  // text's wrapping off to measure it, which left a text of words on one
  // line: once the text is in its scroll area, the box is sized here alone.
  const bool layoutRequest = event->type() == QEvent::LayoutRequest;
  const bool handled = layoutRequest && m_scrolling ? QDialog::event(event) : QMessageBox::event(event);
  if (layoutRequest && isVisible()) Fit();
  return handled;
}

void CScreenBoundMessageBox::showEvent(QShowEvent* event) {
  QMessageBox::showEvent(event);  // sizes the box for its text
  Fit();
}

void CScreenBoundMessageBox::MoveLabelIntoScroll(QLabel* label) {
  auto* grid = qobject_cast<QGridLayout*>(layout());
  const int index = grid ? grid->indexOf(label) : -1;
  if (index < 0) return;
  int row = 0, column = 0, rows = 0, columns = 0;
  grid->getItemPosition(index, &row, &column, &rows, &columns);
  grid->removeWidget(label);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("messageScroll");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  label->setWordWrap(true);
  scroll->setWidget(label);
  grid->addWidget(scroll, row, column, rows, columns);
  m_scrolling = true;
}

void CScreenBoundMessageBox::Fit() {
  QScreen* where = screen();
  auto* label = findChild<QLabel*>("qt_msgbox_label");
  if (m_fitting || !where || !label) return;
  m_fitting = true;
  // Room for the window frame: the parent's, as the window manager draws it.
  QSize frame(0, 0);
  if (const QWidget* top = parentWidget() ? parentWidget()->window() : nullptr)
    frame = top->frameGeometry().size() - top->geometry().size();
  const QRect available = where->availableGeometry();
  const QSize room = (available.size() - frame).expandedTo(QSize(1, 1));
  QSize size = this->size();

  if (!m_scrolling && (size.width() > room.width() || size.height() > room.height() || !ShowsWholeText(label))) {
    m_chrome = size - label->size();
    MoveLabelIntoScroll(label);
  }
  if (m_scrolling) {
    // Shown again, the box was measured by the toolkit again, unwrapped.
    label->setWordWrap(true);
    // The text takes the room the screen has, as wide as its longest line
    // asks, before it scrolls; a run longer than that scrolls across.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int wanted = m_chrome.width() + bar + UnwrappedWidth(label);
    size.setWidth(std::min(room.width(), std::max(wanted, TitleBarWidth(this))));
    const int textWidth = std::max(1, size.width() - m_chrome.width() - bar);
    int textHeight = label->heightForWidth(textWidth);
    if (label->minimumSizeHint().width() > textWidth) textHeight += bar;
    size.setHeight(std::min(room.height(), m_chrome.height() + textHeight));
  } else {
    // The whole title, as dialogs have it.
    size.setWidth(std::min(room.width(), std::max(size.width(), TitleBarWidth(this))));
  }
  if (size != this->size()) setFixedSize(size);
  const QSize outline = size + frame;
  const QPoint at = frameGeometry().topLeft();
  const QPoint inside(std::max(available.x(), std::min(at.x(), available.right() + 1 - outline.width())),
                      std::max(available.y(), std::min(at.y(), available.bottom() + 1 - outline.height())));
  if (inside != at) move(inside);
  m_fitting = false;
}
