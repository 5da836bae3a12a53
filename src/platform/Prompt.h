#pragma once
#include <optional>
#include <string>

// How logic asks the user. The Qt layer shows message boxes and dialogs;
// tests script the answers. Texts are bytes as the program stores them.
enum class PromptIcon { None, Information, Warning, Error, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

class Prompt {
 public:
  virtual ~Prompt() = default;
  // Modal message box; returns the button pressed.
  virtual PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                           PromptIcon icon) = 0;
  // One value with a caption and a prompt; nothing when cancelled.
  virtual std::optional<std::string> AskValue(const std::string& caption, const std::string& prompt,
                                              const std::string& initial) = 0;
  // Non-modal notice (status text or a passing window): never blocks.
  virtual void Notice(const std::string& text, const std::string& caption) = 0;

  void Message(const std::string& text, const std::string& caption, PromptIcon icon = PromptIcon::Information) {
    Ask(text, caption, PromptButtons::Ok, icon);
  }
  bool YesNo(const std::string& text, const std::string& caption) {
    return Ask(text, caption, PromptButtons::YesNo, PromptIcon::Question) == PromptAnswer::Yes;
  }

  // The answer that changes nothing: OK for a plain message, otherwise No or Cancel.
  static PromptAnswer CautiousAnswer(PromptButtons buttons) {
    switch (buttons) {
      case PromptButtons::Ok: return PromptAnswer::Ok;
      case PromptButtons::YesNo: return PromptAnswer::No;
      default: return PromptAnswer::Cancel;
    }
  }
};

// For tools and benchmarks that run the core without anyone to ask: shows
// nothing and gives every question the cautious answer.
class QuietPrompt final : public Prompt {
 public:
  PromptAnswer Ask(const std::string&, const std::string&, PromptButtons buttons, PromptIcon) override {
    return CautiousAnswer(buttons);
  }
  std::optional<std::string> AskValue(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  void Notice(const std::string&, const std::string&) override {}
};
