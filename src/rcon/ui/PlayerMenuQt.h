#pragma once
#include <QPoint>
#include <vector>

#include "rcon/PlayerMenu.h"
#include "rcon/PlayerTable.h"

class QComboBox;
class QWidget;

// Shows the player menu at the global position, centred horizontally on it;
// returns the chosen command id, 0 when none was chosen.
int ExecPlayerMenu(const std::vector<PlayerMenuItem>& menu, const QPoint& globalPos, QWidget* parent);

// A say-target combo over a Qt combo box (item data: the userid).
class QtSayTargetCombo final : public SayTargetCombo {
 public:
  explicit QtSayTargetCombo(QComboBox* combo) : m_combo(combo) {}
  int Count() const override;
  std::string Text(int index) const override;
  int64_t Data(int index) const override;
  int Selected() const override;
  void Select(int index) override;
  void Clear() override;
  void Add(const std::string& text, int64_t data) override;
  void SetRedraw(bool on) override;

 private:
  QComboBox* m_combo;
};
