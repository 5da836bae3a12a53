#include "mainwin/UnattendedQuitPrompt.h"

#include <cstdio>

PromptAnswer UnattendedQuitPrompt::Unanswered(const std::string& text, const std::string& caption,
                                              PromptButtons buttons) const {
  if (buttons == PromptButtons::Ok) std::fprintf(stderr, "orv: %s: %s\n", caption.c_str(), text.c_str());
  return CautiousAnswer(buttons);
}

PromptAnswer UnattendedQuitPrompt::Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                                       PromptIcon icon) {
  if (Unattended()) return Unanswered(text, caption, buttons);
  return m_inner.Ask(text, caption, buttons, icon);
}

PromptAnswer UnattendedQuitPrompt::AskWithDefault(const std::string& text, const std::string& caption,
                                                  PromptButtons buttons, PromptIcon icon,
                                                  PromptAnswer defaultButton) {
  if (Unattended()) return Unanswered(text, caption, buttons);
  return m_inner.AskWithDefault(text, caption, buttons, icon, defaultButton);
}

PromptAnswer UnattendedQuitPrompt::AskWhile(const std::string& text, const std::string& caption,
                                            PromptButtons buttons, PromptIcon icon,
                                            const std::function<bool()>& wanted) {
  if (Unattended()) return Unanswered(text, caption, buttons);
  return m_inner.AskWhile(text, caption, buttons, icon, wanted);
}

std::optional<std::string> UnattendedQuitPrompt::ShowValuePrompt(const ValueRequest& request) {
  if (Unattended()) return std::nullopt;
  return m_inner.ShowValuePrompt(request);
}

std::optional<SearchScope> UnattendedQuitPrompt::AskSearchScope() {
  if (Unattended()) return std::nullopt;
  return m_inner.AskSearchScope();
}
