#pragma once
#include <QPlainTextEdit>
#include <QPoint>
#include <string>

class QMenu;

// Edit for the user's message templates (messenger and IRC texts, tool
// command lines). A right click, or ShowPlaceholderMenu for the "..." buttons
// beside it, offers the placeholders and formatting tags; Ctrl+B, K, O, R and
// U insert tags. Every insert replaces the selection at the caret and can be
// undone. "Set to Default" restores the owner's default text.
//
// The Ctrl keys insert their tag and are consumed: Qt's own Ctrl+K and
// Ctrl+U delete text on Linux and would destroy the tag just inserted.
//
// Single-line templates (away texts, command lines) keep to one line: Enter
// goes to the dialog and pasted line breaks become blanks.
class CTemplateEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit CTemplateEdit(QWidget* parent = nullptr, bool multiLine = true);

  std::string defaultText;      // what "Set to Default" restores; set by the owner
  int noTags = 0;               // 1: the formatting tags are not offered
  int triggerPlaceholders = 0;  // 0: the trigger placeholders are not offered

  std::string Text() const;
  void SetText(const std::string& text);
  bool IsMultiLine() const { return m_multiLine; }

  // Opens the menu at the mouse cursor, as a right click does.
  void ShowPlaceholderMenu();
  // The menu as the switches make it now; each action's data is its command id.
  QMenu* BuildMenu(QWidget* parent);
  // Runs a menu command: inserts its text, or restores the default text.
  void OnMenuCommand(int id);
  // Inserts a text at the caret, replacing the selection (undoable).
  void InsertAtCaret(const std::string& text);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  void PopUpAt(const QPoint& globalPos);

  bool m_multiLine;
};
