#include "mainwin/HandlerSafePrompt.h"

#include <cstdio>

PromptAnswer HandlerSafePrompt::Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                                    PromptIcon icon) {
  if (!Inside()) return m_inner.Ask(text, caption, buttons, icon);
  if (buttons == PromptButtons::Ok && m_post) {
    Prompt& inner = m_inner;
    m_post([&inner, text, caption, icon] { inner.Ask(text, caption, PromptButtons::Ok, icon); });
    return PromptAnswer::Ok;
  }
  NoteQuestionInside(caption);
  return m_inner.Ask(text, caption, buttons, icon);
}

void HandlerSafePrompt::NoteQuestionInside(const std::string& caption) {
  if (!Inside()) return;
  ++m_questionsInside;
  std::fprintf(stderr, "orv: question \"%s\" asked inside the tick or a socket callback\n", caption.c_str());
}

std::optional<std::string> HandlerSafePrompt::ShowValuePrompt(const ValueRequest& request) {
  NoteQuestionInside(request.caption);
  return m_inner.ShowValuePrompt(request);
}

std::optional<SearchScope> HandlerSafePrompt::AskSearchScope() {
  NoteQuestionInside("Search for Players");
  return m_inner.AskSearchScope();
}
