#include "base/ComboHistory.h"

#include <algorithm>

#include "base/AsciiCase.h"

namespace {

// The list control's search: items after `start`, round to the top, once.
template <typename Match>
int Search(const ComboList& combo, int start, Match match) {
  const int n = combo.Count();
  if (n <= 0) return -1;
  if (start < -1 || start >= n) start = -1;
  for (int k = 1; k <= n; ++k) {
    const int i = (start + k) % n;
    if (match(combo.ItemText(i))) return i;
  }
  return -1;
}

void StoreInHistory(std::span<std::string> history, const std::string& text) {
  if (history.empty()) return;
  auto slot = std::find_if(history.begin(), history.end(), [](const std::string& s) { return s.empty(); });
  if (slot == history.end()) {
    std::move(history.begin() + 1, history.end(), history.begin());
    slot = history.end() - 1;
  }
  *slot = text;
}

}  // namespace

std::string ComboItems::ItemText(int index) const {
  return index >= 0 && index < Count() ? items[static_cast<size_t>(index)].text : std::string();
}

int ComboItems::AddItem(const std::string& text, std::intptr_t data) {
  items.push_back({text, data});
  return Count() - 1;
}

void ComboItems::DeleteItem(int index) {
  if (index < 0 || index >= Count()) return;
  items.erase(items.begin() + index);
  if (selected == index)
    selected = -1;
  else if (selected > index)
    --selected;
}

void ComboItems::ResetContent() {
  items.clear();
  selected = -1;
  editText.clear();
}

void ComboItems::SetCurSel(int index) {
  selected = index >= 0 && index < Count() ? index : -1;
  if (selected >= 0) editText = items[static_cast<size_t>(selected)].text;
}

int FindPrefixNoCase(const ComboList& combo, int start, std::string_view text) {
  if (text.empty()) return -1;
  return Search(combo, start, [text](const std::string& item) { return StartsWithIgnoringAsciiCase(item, text); });
}

int FindExactNoCase(const ComboList& combo, int start, std::string_view text) {
  if (text.empty()) return -1;
  return Search(combo, start, [text](const std::string& item) { return EqualsIgnoringAsciiCase(item, text); });
}

int SelectPrefix(ComboList& combo, int start, std::string_view text) {
  int found = -1;
  if (!combo.CaseSensitive()) {
    found = FindPrefixNoCase(combo, start, text);
  } else {
    for (int i = FindPrefixNoCase(combo, -1, text); i >= 0;) {
      const std::string item = combo.ItemText(i);
      if (!item.empty() && item.compare(0, text.size(), text) == 0) {
        found = i;
        break;
      }
      const int next = FindPrefixNoCase(combo, i, text);
      if (next <= i) break;  // went round
      i = next;
    }
  }
  if (found >= 0) combo.SetCurSel(found);
  return found;
}

int FindExact(const ComboList& combo, int start, std::string_view text) {
  if (!combo.CaseSensitive()) return FindExactNoCase(combo, start, text);
  for (int i = FindExactNoCase(combo, -1, text); i >= 0;) {
    const std::string item = combo.ItemText(i);
    if (!item.empty() && item == text) return i;
    const int next = FindExactNoCase(combo, i, text);
    if (next <= i) break;  // went round to an index already visited
    i = next;
  }
  return -1;
}

std::string AddComboHistory(ComboList* combo, std::span<std::string> history, int removeBlanks) {
  if (!combo) return {};
  std::string text = combo->EditText();
  text.erase(0, std::min(text.size(), text.find_first_not_of(" \t")));
  if (removeBlanks) std::erase(text, ' ');
  if (text.empty()) return {};
  if (FindExact(*combo, -1, text) < 0) {
    combo->AddItem(text);
    combo->MarkChanged();
    StoreInHistory(history, text);
  }
  SelectPrefix(*combo, -1, text);
  return text;
}

void StoreComboHistory(ComboList& combo, std::span<std::string> history, int flag) {
  std::string text = combo.EditText();
  if (flag) std::erase(text, ' ');
  if (!text.empty() && FindExactNoCase(combo, -1, text) < 0) {
    combo.AddItem(text);
    combo.MarkChanged();
  }
  SelectPrefix(combo, -1, text);
  const int count = combo.Count();
  for (size_t i = flag ? 1 : 0; i < history.size(); ++i) {
    if (static_cast<int>(i) >= count) {
      history[i].clear();
      break;
    }
    history[i] = combo.ItemText(static_cast<int>(i));
  }
}

int FillComboFromHistory(ComboList& combo, std::span<const std::string> history) {
  combo.ResetContent();
  for (const std::string& entry : history) {
    if (entry.empty()) return 0;
    combo.AddItem(entry);
  }
  return static_cast<int>(history.size());
}

void FillComboFromHistoryReversed(ComboList& combo, std::span<const std::string> history) {
  combo.ResetContent();
  for (size_t i = history.size(); i-- > 0;)
    if (!history[i].empty()) combo.AddItem(history[i]);
}

void RefillComboWithItems(ComboList& combo, std::span<const std::string> texts, int leadingEmpty) {
  const int selected = combo.CurSel();
  const std::string remembered = selected >= 0 ? combo.ItemText(selected) : std::string();
  combo.ResetContent();
  if (leadingEmpty) combo.AddItem("", -1);
  for (size_t i = 0; i < texts.size(); ++i) combo.AddItem(texts[i], static_cast<std::intptr_t>(i));
  if (!remembered.empty()) {
    const int again = FindExactNoCase(combo, -1, remembered);
    if (again >= 0) combo.SetCurSel(again);
  }
}
