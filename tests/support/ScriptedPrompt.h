#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Prompt.h"

// Prompt for tests: records every question and answers from a script
// (default: Ok / Yes for questions, nothing for values).
class ScriptedPrompt final : public Prompt {
 public:
  struct Shown {
    std::string text;
    std::string caption;
    PromptButtons buttons;
    PromptIcon icon;
    // The button Enter presses when the caller chose one.
    std::optional<PromptAnswer> defaultButton;
  };

  PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                   PromptIcon icon) override {
    shown.push_back({text, caption, buttons, icon, std::nullopt});
    if (whileOpen) whileOpen(Shown(shown.back()));
    if (!answers.empty()) {
      PromptAnswer a = answers.front();
      answers.pop_front();
      return a;
    }
    return buttons == PromptButtons::Ok || buttons == PromptButtons::OkCancel ? PromptAnswer::Ok : PromptAnswer::Yes;
  }
  PromptAnswer AskWithDefault(const std::string& text, const std::string& caption, PromptButtons buttons,
                              PromptIcon icon, PromptAnswer defaultButton) override {
    const PromptAnswer a = Ask(text, caption, buttons, icon);
    shown.back().defaultButton = defaultButton;
    return a;
  }
  // As the real box: one no longer wanted once `whileOpen` has run ends as Escape would.
  PromptAnswer AskWhile(const std::string& text, const std::string& caption, PromptButtons buttons, PromptIcon icon,
                        const std::function<bool()>& wanted) override {
    const PromptAnswer a = Ask(text, caption, buttons, icon);
    if (!wanted || wanted()) return a;
    ++closedUnwanted;
    return CautiousAnswer(buttons);
  }
  std::optional<std::string> ShowValuePrompt(const ValueRequest& request) override {
    shown.push_back({request.prompt, request.caption, PromptButtons::OkCancel, PromptIcon::None, std::nullopt});
    valueRequests.push_back(request);
    if (whileOpen) whileOpen(Shown(shown.back()));
    if (values.empty()) return std::nullopt;
    auto v = values.front();
    values.pop_front();
    return v;
  }
  std::optional<SearchScope> AskSearchScope() override {
    ++scopeQuestions;
    if (scopes.empty()) return std::nullopt;
    auto s = scopes.front();
    scopes.pop_front();
    return s;
  }
  void Notice(const std::string& text, const std::string& caption) override { notices.push_back(text); }

  // Runs while a box is open, before it is answered: the tick and the
  // sockets go on inside a real one.
  std::function<void(const Shown&)> whileOpen;
  std::deque<PromptAnswer> answers;
  std::deque<std::optional<std::string>> values;
  std::deque<std::optional<SearchScope>> scopes;
  std::vector<ValueRequest> valueRequests;
  int scopeQuestions = 0;
  int closedUnwanted = 0;  // questions AskWhile ended because they were no longer wanted
  std::vector<Shown> shown;
  std::vector<std::string> notices;

  // How many shown boxes hold this text.
  size_t CountShown(const std::string& part) const {
    size_t n = 0;
    for (const auto& s : shown) n += s.text.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
};
