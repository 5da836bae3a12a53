#pragma once
// The main window's client area: the panes lie on it where the layout puts
// them; the gaps between the lists are the splitter strips, handled here.
#include <QWidget>
#include <functional>

class CMainClientArea final : public QWidget {
 public:
  explicit CMainClientArea(QWidget* parent);
  std::function<void()> onResize;
  std::function<Qt::CursorShape(QPoint)> cursorAt;
  // A left press; true when a strip took it.
  std::function<bool(QPoint)> onPress;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
};

// A strip's grab area where it reaches over the lists' edges: clear, on top
// of them, with the strip's cursor; a left press goes to the client area's
// strip test as if the lists were not there.
class CStripGrab final : public QWidget {
 public:
  CStripGrab(QWidget* client, const char* name, Qt::CursorShape shape, std::function<bool(QPoint)> press);

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  std::function<bool(QPoint)> m_press;
};
