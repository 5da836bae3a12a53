#pragma once
#include <QComboBox>
#include <functional>
#include <string>

// The console's command line: an editable combo that remembers what was
// sent and calls `onEnter` for the Enter key. (A thin stand-in until the
// shared history combo control is there.)
class CRconHistoryCombo final : public QComboBox {
 public:
  explicit CRconHistoryCombo(QWidget* parent = nullptr);
  // Fills the list from a history array, up to its first empty entry.
  void FillFromHistory(const std::string* history, int count);
  // Records the typed text in the list and in `history`; returns the text
  // with leading blanks removed.
  std::string AddToHistory(std::string* history, int count);
  std::string Text() const;
  std::function<void()> onEnter;
};
