#pragma once
#include <QObject>

// With the focus in an edit (line edit, editable combo box, text edit, spin
// box), Delete, Ctrl+Delete, Ctrl+A/C/V/X and Enter act there instead of as
// the main window's keys (which delete servers, clear the list, add a
// favourite or start a game). Watches the application's shortcut overrides;
// goes with its parent.
class CEditKeyClaim final : public QObject {
 public:
  explicit CEditKeyClaim(QObject* parent);
  ~CEditKeyClaim() override;

  // Whether a key with these modifiers belongs to an edit that has the focus.
  static bool IsEditKey(int key, Qt::KeyboardModifiers modifiers);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
