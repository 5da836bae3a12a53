#include "platform/ui/WindowFit.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace {

// The window manager's side borders, which the window's own width leaves out.
constexpr int kSideBorders = 16;

// A minimum width of its own replaces the layout's: the layout's stays in it.
void FitToTitle(QWidget* w) {
  int least = TitleBarWidth(w);
  if (const QLayout* layout = w->layout()) least = std::max(least, layout->totalMinimumSize().width());
  w->setMinimumWidth(least);
}

// Follows the title of one window.
class TitleWidthKeeper final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::Show)
      FitToTitle(static_cast<QWidget*>(watched));
    return false;
  }
};

}  // namespace

int AvailableWindowWidth(const QWidget* window) { return AvailableWindowSize(window).width(); }

QSize AvailableWindowSize(const QWidget* window) {
  const QScreen* screen = window ? window->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return {1 << 20, 1 << 20};
  const QSize area = screen->availableGeometry().size();
  const QStyle* style = window ? window->style() : QApplication::style();
  const int titleBar = std::max(16, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
  return {std::max(1, area.width() - kSideBorders), std::max(1, area.height() - titleBar - kSideBorders)};
}

void ResizeWithinScreen(QWidget* window, QSize size) {
  window->resize(size.boundedTo(AvailableWindowSize(window)));
}

int TitleBarWidth(const QWidget* window) {
  QFont bold = QApplication::font();
  bold.setBold(true);
  // The icon and three buttons, each about a title bar's height wide.
  const int bar = std::max(16, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
  const int need = QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + 4 * bar + 16;
  return std::min(need, AvailableWindowWidth(window));
}

void KeepTitleWhole(QWidget* window) {
  window->installEventFilter(new TitleWidthKeeper(window));
  FitToTitle(window);
}
