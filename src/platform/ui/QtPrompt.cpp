#include "platform/ui/QtPrompt.h"

#include <QMessageBox>

#include "platform/ui/PlayerSearchScopeDlg.h"
#include "platform/ui/ValuePromptDlg.h"

#include "platform/ui/TextCodec.h"

PromptAnswer QtPrompt::Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                           PromptIcon icon) {
  QMessageBox box(m_parent);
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
  switch (box.exec()) {
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    case QMessageBox::Cancel: return PromptAnswer::Cancel;
    default: return buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Ok;
  }
}

std::optional<std::string> QtPrompt::ShowValuePrompt(const ValueRequest& request) {
  CValuePromptDlg dlg(m_parent, request.initial, request.prompt, request.secondLine, request.caption);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.Value();
}

std::optional<SearchScope> QtPrompt::AskSearchScope() {
  CPlayerSearchScopeDlg dlg(m_parent);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.Result() ? SearchScope::ShownServers : SearchScope::AllServers;
}

void QtPrompt::Notice(const std::string& text, const std::string& caption) {
  if (m_sink) m_sink(ToQString(text));
}
