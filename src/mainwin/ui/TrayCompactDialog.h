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

 private:
  void ApplyTopmost(bool on);

  bool m_minimiseToTray = true;
  bool m_inTray = false;
  QIcon m_icon;
  QString m_tip;
  WindowEdges m_normal;
  WindowEdges m_compact{-1, -1, -1, -1};
  bool m_alwaysOnTop = false;
  bool m_compactMode = false;
  std::unique_ptr<TrayIconSeam> m_ownTray;
  TrayIconSeam* m_tray = nullptr;
};
