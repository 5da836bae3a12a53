#pragma once
// Remembered texts of the editable combo boxes, kept in step with the string
// arrays of the settings record that "orv.ini" stores. A history array has a
// fixed count, is filled from index 0 (the oldest entry) and ends at its
// first empty string.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the history functions need of a combo box: its list, its selection and
// its edit field. The history combo widget implements it; ComboItems is the
// plain form.
class ComboList {
 public:
  virtual ~ComboList() = default;
  virtual int Count() const = 0;
  virtual std::string ItemText(int index) const = 0;
  // Adds an item (at the end, or in order for a sorted list); returns its index.
  virtual int AddItem(const std::string& text, std::intptr_t data = 0) = 0;
  virtual void DeleteItem(int index) = 0;
  virtual void ResetContent() = 0;
  virtual int CurSel() const = 0;
  // Selects an item (-1: none); the edit field shows the item's text.
  virtual void SetCurSel(int index) = 0;
  virtual std::string EditText() const = 0;
  virtual void SetEditText(const std::string& text) = 0;
  // History combos: whether prefix and exact searches compare case-sensitively,
  // and the changed flag that tells the owner to save the history.
  virtual bool CaseSensitive() const { return false; }
  virtual void MarkChanged() {}
};

// A combo box's content without a window.
class ComboItems : public ComboList {
 public:
  struct Item {
    std::string text;
    std::intptr_t data = 0;
  };
  int Count() const override { return static_cast<int>(items.size()); }
  std::string ItemText(int index) const override;
  int AddItem(const std::string& text, std::intptr_t data = 0) override;
  void DeleteItem(int index) override;
  void ResetContent() override;
  int CurSel() const override { return selected; }
  void SetCurSel(int index) override;
  std::string EditText() const override { return editText; }
  void SetEditText(const std::string& text) override { editText = text; }
  bool CaseSensitive() const override { return caseSensitive; }
  void MarkChanged() override { changed = 1; }

  std::vector<Item> items;
  int selected = -1;
  std::string editText;
  bool caseSensitive = false;
  int changed = 0;
};

// The list's own searches, without case: the first item after `start`
// (-1: from the top) that begins with / equals the text, going round once.
// An empty text finds nothing. Returns the index or -1.
int FindPrefixNoCase(const ComboList& combo, int start, std::string_view text);
int FindExactNoCase(const ComboList& combo, int start, std::string_view text);

// Selects the first entry that begins with the text and returns its index,
// or -1 (the selection stays). Case-sensitive combos walk the matches from
// the top and take the first whose beginning equals the text exactly.
int SelectPrefix(ComboList& combo, int start, std::string_view text);
// An entry equal to the text, or -1; case-sensitive combos skip empty entries
// and entries that differ in case.
int FindExact(const ComboList& combo, int start, std::string_view text);

// The edit text (blanks on the left trimmed; with removeBlanks every blank
// removed) added to the combo's list and to the history array unless the list
// has it already. A full array drops its oldest entry. The entry that begins
// with the text is selected. Returns the text ("" for an empty text or no combo).
std::string AddComboHistory(ComboList* combo, std::span<std::string> history, int removeBlanks);
// The edit text (with the flag: without blanks) added to the list when new,
// then the whole list copied into the array: item i into index i, from index 1
// with the flag (index 0 keeps its value), an empty string after the last item.
void StoreComboHistory(ComboList& combo, std::span<std::string> history, int flag);
// Empties the combo and adds the entries in order up to the first empty one.
// Returns the count, or 0 when it stopped at an empty entry.
int FillComboFromHistory(ComboList& combo, std::span<const std::string> history);
// Empties the combo and adds the non-empty entries newest first.
void FillComboFromHistoryReversed(ComboList& combo, std::span<const std::string> history);
// Empties any combo and adds the texts with their index as item data, after
// an empty item with data -1 when asked; the text selected before is selected
// again when it was not empty.
void RefillComboWithItems(ComboList& combo, std::span<const std::string> texts, int leadingEmpty);
