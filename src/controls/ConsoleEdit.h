#pragma once
#include <QPlainTextEdit>
#include <string>

// Read-only output pane of the rcon console: keeps the whole console text,
// puts each appended reply on a new line and always shows the end. Unless
// focus is allowed it never keeps the focus: it hands it straight back to
// the widget that had it, so clicking into it leaves the caret where it was.
//
// The stored text uses "\r\n" between lines, as the console always kept it;
// the pane shows plain lines. Appends go to the end of the pane's document
// instead of setting the whole text again, so a long session stays quick.
class CConsoleEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit CConsoleEdit(QWidget* parent = nullptr);
  ~CConsoleEdit() override;

  // Adds the text (bytes; "\n" becomes "\r\n") on a new line and scrolls to
  // the last line.
  void AppendText(const std::string& text);
  // Shows the stored text again and scrolls to its last line.
  void RefreshText();
  // Empties the stored text and the pane.
  void Clear();
  const std::string& Text() const { return m_text; }

  bool FocusAllowed() const { return m_focusAllowed; }
  void SetFocusAllowed(bool allowed);

 private:
  void ScrollToEnd();
  void OnFocusChanged(QWidget* old, QWidget* now);

  std::string m_text;
  bool m_focusAllowed = false;
};
