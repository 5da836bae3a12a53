#pragma once
#include <QObject>
#include <functional>

class QWidget;

// With the focus in an edit (line edit, editable combo box, text edit, spin
// box), Delete, Ctrl+Delete, Ctrl+A/C/V/X and Enter act there instead of as
// the main window's keys (which delete servers, clear the list, add a
// favourite or start a game). Inside a quiet area (the rcon sheet) these
// keys are never the window's: an edit there takes them, anything else
// (a list, a button, the tab bar) does nothing with them. Watches the
// application's shortcut overrides and key presses; goes with its parent.
class CEditKeyClaim final : public QObject {
 public:
  explicit CEditKeyClaim(QObject* parent);
  ~CEditKeyClaim() override;

  // Whether a key with these modifiers belongs to an edit that has the focus.
  static bool IsEditKey(int key, Qt::KeyboardModifiers modifiers);
  // Whether the focused widget lies in the quiet area (null: nowhere is).
  void SetQuietArea(std::function<bool(const QWidget*)> inside) { m_quiet = std::move(inside); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<bool(const QWidget*)> m_quiet;
};
