#pragma once
#include <QWidget>
#include <QPointer>

#include "platform/Prompt.h"

// Prompt through Qt message boxes and the value and search-scope dialogs. Notices go to a
// callback (the main window's status bar) so they never block.
class QtPrompt final : public Prompt {
 public:
  explicit QtPrompt(QWidget* parent = nullptr) : m_parent(parent) {}
  void SetParent(QWidget* parent) { m_parent = parent; }
  void SetNoticeSink(std::function<void(const QString&)> sink) { m_sink = std::move(sink); }

  PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                   PromptIcon icon) override;
  PromptAnswer AskWithDefault(const std::string& text, const std::string& caption, PromptButtons buttons,
                              PromptIcon icon, PromptAnswer defaultButton) override;
  PromptAnswer AskWhile(const std::string& text, const std::string& caption, PromptButtons buttons, PromptIcon icon,
                        const std::function<bool()>& wanted) override;
  std::optional<std::string> ShowValuePrompt(const ValueRequest& request) override;
  std::optional<SearchScope> AskSearchScope() override;
  void Notice(const std::string& text, const std::string& caption) override;

 private:
  QWidget* BoxParent() const;
  PromptAnswer Show(const std::string& text, const std::string& caption, PromptButtons buttons, PromptIcon icon,
                    std::optional<PromptAnswer> defaultButton, const std::function<bool()>* wanted = nullptr);

  QPointer<QWidget> m_parent;
  std::function<void(const QString&)> m_sink;
};
