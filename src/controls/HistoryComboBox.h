#pragma once
#include <QComboBox>
#include <string>

#include "base/ComboHistory.h"

class Prompt;

// Editable combo box that remembers what the user typed. While the user types
// it completes the text from its list (the added tail stays selected, so
// typing on replaces it); with restrict to list, typing that matches no entry
// is undone; a right click offers to delete the matching entry; Enter calls
// the owner's function (and is then never a window shortcut). The history free functions (mainwin/ComboHistory.h)
// keep its items and a settings array in step.
//
// The fields are public and set by the owner directly, as for every reusable
// control: the control holds no settings of its own.
class CHistoryComboBox : public QComboBox, public ComboList {
  Q_OBJECT
 public:
  using EnterCallback = void (*)(void* data);

  explicit CHistoryComboBox(QWidget* parent = nullptr);

  int caseSensitive = 0;
  void* callbackData = nullptr;
  EnterCallback enterCallback = nullptr;
  std::string lastValidText;  // the last typed text that began an entry
  int restrictToList = 0;
  int deleteByRightClick = 1;
  int changed = 1;  // set whenever an entry is added; the owner clears it after saving
  int completionArmed = 0;
  // Asks "Delete Item"; null uses message boxes on this window.
  Prompt* prompt = nullptr;

  int SelectPrefix(int start, const std::string& text) { return ::SelectPrefix(*this, start, text); }
  int FindExact(int start, const std::string& text) const { return ::FindExact(*this, start, text); }

  // ComboList
  int Count() const override;
  std::string ItemText(int index) const override;
  int AddItem(const std::string& text, std::intptr_t data = 0) override;
  void DeleteItem(int index) override;
  void ResetContent() override;
  int CurSel() const override;
  void SetCurSel(int index) override;
  std::string EditText() const override;
  void SetEditText(const std::string& text) override;
  bool CaseSensitive() const override { return caseSensitive != 0; }
  void MarkChanged() override { changed = 1; }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void OnKeyPress(int key);
  void OnEditUpdate();
  // Right click: true when the click was taken by the delete question.
  bool OfferDelete();

  bool m_eatContextMenu = false;
};

// Any combo box as a ComboList, for RefillComboWithItems and the fill functions.
class ComboBoxList : public ComboList {
 public:
  explicit ComboBoxList(QComboBox& combo) : m_combo(combo) {}
  int Count() const override;
  std::string ItemText(int index) const override;
  int AddItem(const std::string& text, std::intptr_t data = 0) override;
  void DeleteItem(int index) override;
  void ResetContent() override;
  int CurSel() const override;
  void SetCurSel(int index) override;
  std::string EditText() const override;
  void SetEditText(const std::string& text) override;

 private:
  QComboBox& m_combo;
};
