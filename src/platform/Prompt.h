#pragma once
#include <functional>
#include <optional>
#include <string>

// How logic asks the user. The Qt layer shows message boxes and dialogs;
// tests script the answers. Texts are bytes as the program stores them.
enum class PromptIcon { None, Information, Warning, Error, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

// The caption of a value prompt that names none.
inline constexpr const char* kValuePromptCaption = "RCON Change server var";

// One value to ask for: the prompt sits left of the edit, the second line
// (may be empty) under it.
struct ValueRequest {
  std::string caption;
  std::string prompt;
  std::string secondLine;
  std::string initial;
};

// Which servers a player search covers.
enum class SearchScope { AllServers = 0, ShownServers = 1 };

class Prompt {
 public:
  virtual ~Prompt() = default;
  // Modal message box; returns the button pressed.
  virtual PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                           PromptIcon icon) = 0;
  // The same with the button that Enter presses chosen by the caller (a
  // question whose Yes destroys something defaults to No). Prompts that show
  // no buttons need not override it.
  virtual PromptAnswer AskWithDefault(const std::string& text, const std::string& caption, PromptButtons buttons,
                                      PromptIcon icon, PromptAnswer defaultButton) {
    (void)defaultButton;
    return Ask(text, caption, buttons, icon);
  }
  // A question that stops mattering while it is open (the server it is about
  // left the list): once `wanted` turns false the box closes as Escape would.
  // Prompts that show nothing need not override it.
  virtual PromptAnswer AskWhile(const std::string& text, const std::string& caption, PromptButtons buttons,
                                PromptIcon icon, const std::function<bool()>& wanted) {
    (void)wanted;
    return Ask(text, caption, buttons, icon);
  }
  // The value prompt; nothing when cancelled. The caption is never empty here.
  virtual std::optional<std::string> ShowValuePrompt(const ValueRequest& request) = 0;
  // "Search for Players": the servers shown or all; nothing when cancelled.
  // Without a dialog the search is not started.
  virtual std::optional<SearchScope> AskSearchScope() { return std::nullopt; }
  // Non-modal notice (status text or a passing window): never blocks.
  virtual void Notice(const std::string& text, const std::string& caption) = 0;

  void Message(const std::string& text, const std::string& caption, PromptIcon icon = PromptIcon::Information) {
    Ask(text, caption, PromptButtons::Ok, icon);
  }
  // One value with a caption (empty: kValuePromptCaption), a prompt and an
  // optional second line; nothing when cancelled.
  std::optional<std::string> AskValue(const std::string& caption, const std::string& prompt,
                                      const std::string& initial, const std::string& secondLine = {}) {
    return ShowValuePrompt({caption.empty() ? kValuePromptCaption : caption, prompt, secondLine, initial});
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
  std::optional<std::string> ShowValuePrompt(const ValueRequest&) override { return std::nullopt; }
  void Notice(const std::string&, const std::string&) override {}
};
