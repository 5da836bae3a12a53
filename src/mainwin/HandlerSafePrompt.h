#pragma once
#include <functional>

#include "platform/Prompt.h"

// The main window's prompt. A plain message asked for inside the tick or a
// socket callback is posted: it shows once the handler has returned, and the
// caller goes on at once (its answer can only be OK). Questions need their
// answer there and then, so their callers post the whole step instead; one
// asked inside a handler anyway is still shown, and counted.
class HandlerSafePrompt final : public Prompt {
 public:
  using Post = std::function<void(std::function<void()>)>;
  // `insideHandler` tells whether a handler is running; `post` runs work
  // after it has returned.
  HandlerSafePrompt(Prompt& inner, std::function<bool()> insideHandler, Post post)
      : m_inner(inner), m_insideHandler(std::move(insideHandler)), m_post(std::move(post)) {}

  PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                   PromptIcon icon) override;
  // Questions only: they are never posted.
  PromptAnswer AskWithDefault(const std::string& text, const std::string& caption, PromptButtons buttons,
                              PromptIcon icon, PromptAnswer defaultButton) override {
    NoteQuestionInside(caption);
    return m_inner.AskWithDefault(text, caption, buttons, icon, defaultButton);
  }
  PromptAnswer AskWhile(const std::string& text, const std::string& caption, PromptButtons buttons, PromptIcon icon,
                        const std::function<bool()>& wanted) override {
    NoteQuestionInside(caption);
    return m_inner.AskWhile(text, caption, buttons, icon, wanted);
  }
  std::optional<std::string> ShowValuePrompt(const ValueRequest& request) override;
  std::optional<SearchScope> AskSearchScope() override;
  void Notice(const std::string& text, const std::string& caption) override { m_inner.Notice(text, caption); }

  // Questions that were asked inside a handler (a fault of their caller).
  int QuestionsInsideHandler() const { return m_questionsInside; }

 private:
  bool Inside() const { return m_insideHandler && m_insideHandler(); }
  void NoteQuestionInside(const std::string& caption);

  Prompt& m_inner;
  std::function<bool()> m_insideHandler;
  Post m_post;
  int m_questionsInside = 0;
};
