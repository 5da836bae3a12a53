#pragma once
#include <functional>

#include "platform/Prompt.h"

// The main window's prompt while a quit that nobody watches runs (a signal, a
// logout): no box may wait for an answer then. Questions take the answer Esc
// gives without being shown (No keeps a file as it is), and reports go to
// standard error. Otherwise everything goes to the inner prompt.
class UnattendedQuitPrompt final : public Prompt {
 public:
  UnattendedQuitPrompt(Prompt& inner, std::function<bool()> unattended)
      : m_inner(inner), m_unattended(std::move(unattended)) {}

  PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                   PromptIcon icon) override;
  PromptAnswer AskWithDefault(const std::string& text, const std::string& caption, PromptButtons buttons,
                              PromptIcon icon, PromptAnswer defaultButton) override;
  PromptAnswer AskWhile(const std::string& text, const std::string& caption, PromptButtons buttons, PromptIcon icon,
                        const std::function<bool()>& wanted) override;
  std::optional<std::string> ShowValuePrompt(const ValueRequest& request) override;
  std::optional<SearchScope> AskSearchScope() override;
  void Notice(const std::string& text, const std::string& caption) override { m_inner.Notice(text, caption); }

 private:
  bool Unattended() const { return m_unattended && m_unattended(); }
  PromptAnswer Unanswered(const std::string& text, const std::string& caption, PromptButtons buttons) const;

  Prompt& m_inner;
  std::function<bool()> m_unattended;
};
