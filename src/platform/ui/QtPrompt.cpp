#include "platform/ui/QtPrompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/ui/PlayerSearchScopeDlg.h"
#include "platform/ui/ScreenBoundMessageBox.h"
#include "platform/ui/ValuePromptDlg.h"

#include "platform/ui/TextCodec.h"

// A box belongs to the window the user is in: the modal dialog that asked
// (a box parented to the main window would open behind or beside it), else
// the active window, else the owner given at construction.
QWidget* QtPrompt::BoxParent() const {
  QWidget* top = QApplication::activeModalWidget();
  if (!top) top = QApplication::activeWindow();
  if (!top) return m_parent;
  return m_parent && m_parent->window() == top ? m_parent.data() : top;
}

PromptAnswer QtPrompt::Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                           PromptIcon icon) {
  return Show(text, caption, buttons, icon, std::nullopt);
}

PromptAnswer QtPrompt::AskWithDefault(const std::string& text, const std::string& caption, PromptButtons buttons,
                                      PromptIcon icon, PromptAnswer defaultButton) {
  return Show(text, caption, buttons, icon, defaultButton);
}

PromptAnswer QtPrompt::AskWhile(const std::string& text, const std::string& caption, PromptButtons buttons,
                                PromptIcon icon, const std::function<bool()>& wanted) {
  return Show(text, caption, buttons, icon, std::nullopt, &wanted);
}

PromptAnswer QtPrompt::Show(const std::string& text, const std::string& caption, PromptButtons buttons,
                            PromptIcon icon, std::optional<PromptAnswer> defaultButton,
                            const std::function<bool()>* wanted) {
  CScreenBoundMessageBox box(BoxParent());
  box.setWindowTitle(ToQString(caption));
  // Texts can come from the network (server names, a version notice): never as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(ToQString(text));
  switch (icon) {
    case PromptIcon::Information: box.setIcon(QMessageBox::Information); break;
    case PromptIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case PromptIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case PromptIcon::Question: box.setIcon(QMessageBox::Question); break;
    case PromptIcon::None: break;
  }
  switch (buttons) {
    case PromptButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case PromptButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case PromptButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case PromptButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  if (defaultButton) {
    const QMessageBox::StandardButton chosen = *defaultButton == PromptAnswer::Yes  ? QMessageBox::Yes
                                               : *defaultButton == PromptAnswer::No ? QMessageBox::No
                                               : *defaultButton == PromptAnswer::Ok ? QMessageBox::Ok
                                                                                    : QMessageBox::Cancel;
    if (QAbstractButton* b = box.button(chosen)) box.setDefaultButton(qobject_cast<QPushButton*>(b));
  }
  // The tick goes on inside the box; at its pace the question is looked at
  // again, and one no longer wanted ends without a button.
  QTimer watch(&box);
  if (wanted && *wanted) {
    QObject::connect(&watch, &QTimer::timeout, &box, [&box, wanted] {
      if (!(*wanted)()) box.reject();
    });
    watch.start(100);
  }
  const int pressed = box.exec();
  if (wanted && *wanted && !(*wanted)()) return CautiousAnswer(buttons);
  switch (pressed) {
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    case QMessageBox::Cancel: return PromptAnswer::Cancel;
    case QMessageBox::Ok: return PromptAnswer::Ok;
    // Ended without a button (a quit, the close box): the answer Esc gives.
    default: return CautiousAnswer(buttons);
  }
}

std::optional<std::string> QtPrompt::ShowValuePrompt(const ValueRequest& request) {
  CValuePromptDlg dlg(BoxParent(), request.initial, request.prompt, request.secondLine, request.caption);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.Value();
}

std::optional<SearchScope> QtPrompt::AskSearchScope() {
  CPlayerSearchScopeDlg dlg(BoxParent());
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.Result() ? SearchScope::ShownServers : SearchScope::AllServers;
}

void QtPrompt::Notice(const std::string& text, const std::string& caption) {
  if (m_sink) m_sink(ToQString(text));
}
