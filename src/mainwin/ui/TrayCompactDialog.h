#pragma once
#include <QIcon>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "mainwin/MainLayout.h"

// The desktop's tray, behind a small seam: the program uses the system tray
// icon, tests a fake that succeeds or fails.
class TrayIconSeam {
 public:
  enum class Click { Single, Double, Context };
  virtual ~TrayIconSeam() = default;
  // False when the desktop has no tray or refuses the icon.
  virtual bool Add(const QIcon& icon, const QString& tip) = 0;
  virtual bool Remove() = 0;
  virtual void Modify(const QIcon& icon, const QString& tip) = 0;
  std::function<void(Click)> onClick;
};

std::unique_ptr<TrayIconSeam> MakeDesktopTray();

// A widget rectangle as window edges (right and bottom exclusive).
WindowEdges EdgesOf(const QRect& r);
// A window rectangle fitted into the usable area of the screen it overlaps
// most, of the screens there are now.
WindowEdges FitToScreens(const WindowEdges& r);

// The main window's base: minimising puts it into the tray, and the compact
// (rcon-only) mode turns it into a small window, optionally on top.
class CTrayCompactDialog : public QMainWindow {
  Q_OBJECT
 public:
  explicit CTrayCompactDialog(QWidget* parent = nullptr);
  ~CTrayCompactDialog() override;

  // Null: the desktop's tray. Set before the window is shown.
  void SetTraySeam(TrayIconSeam* seam);

  bool AddToTray();
  bool RemoveFromTray();
  void ModifyTrayIcon();
  void SetTrayIcon(const QIcon& icon);
  // At most 63 characters; empty clears the tooltip.
  void SetTrayTip(const std::string& text);
  bool InTray() const { return m_inTray; }
  const QString& TrayTip() const { return m_tip; }

  void EnterCompactMode();
  void LeaveCompactMode();
  bool CompactMode() const { return m_compactMode; }
  bool AlwaysOnTop() const { return m_alwaysOnTop; }
  void SetAlwaysOnTop(bool on) { m_alwaysOnTop = on; }
  const WindowEdges& CompactRect() const { return m_compact; }
  void SetCompactRect(const WindowEdges& r) { m_compact = r; }
  const WindowEdges& NormalRect() const { return m_normal; }

  // Clicks on the tray icon; only the double click does something: it
  // brings the window back.
  virtual void OnTrayLButtonDown(int, int) {}
  virtual void OnTrayLButtonDblClk(int x, int y);
  virtual void OnTrayContextMenu(int, int) {}
  virtual void OnTrayRButtonDblClk(int, int) {}
  virtual void OnTrayMouseMove(int, int) {}

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The owner hides its buddy window while in the tray.
  virtual void OnTrayEntered() {}
  virtual void OnTrayLeft() {}
  // The sized window becomes the compact rectangle (rcon-only view with the sheet).
  virtual bool SizingCompactWindow() const { return m_compactMode; }
  // The screen the window is on, in the coordinates of its geometry.
  WindowEdges ScreenEdges() const;
  // Places the window at `r`, fitted to the screens. The frame is not known
  // before the window shows: once it is, the window with its frame is
  // fitted again.
  void PlaceOnScreen(const WindowEdges& r);
  // Keeps the window's present size within its screen, and, once it shows,
  // the window with its frame wherever it was put.
  void FitSizeToScreen();
  void showEvent(QShowEvent* event) override;

 private:
  void ApplyTopmost(bool on);
  static constexpr int kFrameTries = 10, kFrameWaitMs = 50;
  void FitFrameToScreens(int triesLeft);

  bool m_minimiseToTray = true;
  bool m_inTray = false;
  QIcon m_icon;
  QString m_tip;
  WindowEdges m_normal;
  WindowEdges m_compact{-1, -1, -1, -1};
  bool m_alwaysOnTop = false;
  bool m_compactMode = false;
  bool m_fitFrame = false;  // fit the frame into the screen at the next show
  std::unique_ptr<TrayIconSeam> m_ownTray;
  TrayIconSeam* m_tray = nullptr;
};
