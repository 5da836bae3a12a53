#include "mainwin/ui/TrayCompactDialog.h"

#include <QEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <vector>

#include "mainwin/TrayIconPlan.h"
#include "platform/ui/WindowFit.h"

namespace {

class QtTray final : public TrayIconSeam {
 public:
  bool Add(const QIcon& icon, const QString& tip) override {
    if (m_icon) return true;
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
    m_icon = std::make_unique<QSystemTrayIcon>(icon);
    m_icon->setToolTip(tip);
    QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason why) {
      if (!onClick) return;
      switch (why) {
        case QSystemTrayIcon::DoubleClick: onClick(Click::Double); break;
        case QSystemTrayIcon::Context: onClick(Click::Context); break;
        default: onClick(Click::Single); break;
      }
    });
    m_icon->show();
    return true;
  }
  bool Remove() override {
    if (!m_icon) return false;
    m_icon->hide();
    m_icon.reset();
    return true;
  }
  void Modify(const QIcon& icon, const QString& tip) override {
    if (!m_icon) return;
    m_icon->setIcon(icon);
    m_icon->setToolTip(tip);
  }

 private:
  std::unique_ptr<QSystemTrayIcon> m_icon;
};

}  // namespace

WindowEdges EdgesOf(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

WindowEdges FitToScreens(const WindowEdges& r) {
  std::vector<WindowEdges> areas;
  size_t primary = 0;
  for (const QScreen* s : QGuiApplication::screens()) {
    if (s == QGuiApplication::primaryScreen()) primary = areas.size();
    areas.push_back(EdgesOf(s->availableGeometry()));
  }
  return FitWindowToScreens(r, areas, primary);
}

std::unique_ptr<TrayIconSeam> MakeDesktopTray() { return std::make_unique<QtTray>(); }

CTrayCompactDialog::CTrayCompactDialog(QWidget* parent) : QMainWindow(parent) { SetTraySeam(nullptr); }

CTrayCompactDialog::~CTrayCompactDialog() {
  if (m_inTray && m_tray) m_tray->Remove();
  if (m_tray) m_tray->onClick = nullptr;
}

void CTrayCompactDialog::SetTraySeam(TrayIconSeam* seam) {
  if (m_tray) m_tray->onClick = nullptr;
  if (seam) {
    m_ownTray.reset();
    m_tray = seam;
  } else {
    m_ownTray = MakeDesktopTray();
    m_tray = m_ownTray.get();
  }
  m_tray->onClick = [this](TrayIconSeam::Click click) {
    switch (click) {
      case TrayIconSeam::Click::Context: OnTrayContextMenu(0, 0); break;
      // Desktops that speak the status-notifier protocol report every
      // activation as one click: the window must come back from there too.
      case TrayIconSeam::Click::Single:
      case TrayIconSeam::Click::Double: OnTrayLButtonDblClk(0, 0); break;
    }
  };
}

bool CTrayCompactDialog::AddToTray() {
  if (m_inTray) return false;
  if (!m_tray->Add(m_icon, m_tip)) return false;
  m_inTray = true;
  OnTrayEntered();
  return true;
}

bool CTrayCompactDialog::RemoveFromTray() {
  if (!m_inTray) return false;
  if (!m_tray->Remove()) return false;
  m_inTray = false;
  OnTrayLeft();
  return true;
}

void CTrayCompactDialog::ModifyTrayIcon() {
  if (m_inTray) m_tray->Modify(m_icon, m_tip);
}

void CTrayCompactDialog::SetTrayIcon(const QIcon& icon) { m_icon = icon; }

void CTrayCompactDialog::SetTrayTip(const std::string& text) {
  m_tip = QString::fromUtf8(TrayTipText(text));
}

void CTrayCompactDialog::OnTrayLButtonDblClk(int, int) {
  if (!m_minimiseToTray || !RemoveFromTray()) return;
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
  setFocus();
}

void CTrayCompactDialog::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !isMinimized() || !m_minimiseToTray) return;
  // Without a tray the window stays an ordinary minimised window.
  if (!AddToTray()) return;
  // Hidden once the state change is through. It stays minimised while
  // hidden: taking that state away maps the window again (an empty frame
  // on the screen); the tray's click takes it away as it shows the window.
  QTimer::singleShot(0, this, [this] {
    if (m_inTray) hide();
  });
}

void CTrayCompactDialog::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (SizingCompactWindow() && !isMinimized() && !isMaximized()) m_compact = EdgesOf(geometry());
}

WindowEdges CTrayCompactDialog::ScreenEdges() const {
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  return s ? EdgesOf(s->availableGeometry()) : WindowEdges{0, 0, 1024, 768};
}

void CTrayCompactDialog::PlaceOnScreen(const WindowEdges& r) {
  const WindowEdges fitted = FitToScreens(r);
  setGeometry(fitted.left, fitted.top, fitted.Width(), fitted.Height());
  m_fitFrame = true;
}

void CTrayCompactDialog::FitSizeToScreen() {
  ResizeWithinScreen(this, size());
  m_fitFrame = true;
}

void CTrayCompactDialog::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!m_fitFrame) return;
  m_fitFrame = false;
  QTimer::singleShot(0, this, [this] { FitFrameToScreens(kFrameTries); });
}

// The window manager puts its frame around the window a moment after it
// shows: looked for a few times, then the window is fitted as it is.
void CTrayCompactDialog::FitFrameToScreens(int triesLeft) {
  if (!isVisible() || isMaximized() || isFullScreen() || m_compactMode) return;
  const QRect frame = frameGeometry(), client = geometry();
  if (frame == client && triesLeft > 0) {
    QTimer::singleShot(kFrameWaitMs, this, [this, triesLeft] { FitFrameToScreens(triesLeft - 1); });
    return;
  }
  const WindowEdges fitted = FitToScreens(EdgesOf(frame));
  if (fitted == EdgesOf(frame)) return;
  setGeometry(fitted.left + client.x() - frame.x(), fitted.top + client.y() - frame.y(),
              fitted.Width() - (frame.width() - client.width()), fitted.Height() - (frame.height() - client.height()));
}

void CTrayCompactDialog::ApplyTopmost(bool on) {
  if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
  const bool visible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, on);  // hides the window
  if (visible) show();
}

void CTrayCompactDialog::EnterCompactMode() {
  if (!m_compactMode) {
    if (isMaximized()) showNormal();
    m_normal = EdgesOf(normalGeometry().isValid() ? normalGeometry() : geometry());
  }
  const WindowEdges r = CompactWindowRect(m_compact, ScreenEdges());
  m_compactMode = true;
  ApplyTopmost(m_alwaysOnTop);
  setGeometry(r.left, r.top, r.Width(), r.Height());
  m_compact = r;
  update();
}

void CTrayCompactDialog::LeaveCompactMode() {
  m_compactMode = false;
  ApplyTopmost(false);
  if (m_normal.Width() > 0 && m_normal.Height() > 0)
    setGeometry(m_normal.left, m_normal.top, m_normal.Width(), m_normal.Height());
}
