#pragma once
#include <QDialog>

#include "rcon/RestrictMenu.h"

class QComboBox;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Enable / Restrict Menu": the buy-menu items to restrict or enable, with
// check boxes; a group's check goes to all its items.
class CRestrictMenuDlg final : public QDialog {
 public:
  explicit CRestrictMenuDlg(QWidget* parent = nullptr);

  void FillTree();
  // Copies the tree's checks into the state array.
  void StoreChecks();
  RestrictChoice Choice() const { return m_choice; }

  QTreeWidget* Tree() const { return m_tree; }
  QComboBox* GameCombo() const { return m_game; }
  QRadioButton* ModeButton(int mode) const { return m_modes[3 - mode]; }

  void accept() override;

 private:
  void OnCheckChanged(QTreeWidgetItem* item);

  QComboBox* m_game = nullptr;
  QTreeWidget* m_tree = nullptr;
  QRadioButton* m_modes[3] = {};
  RestrictChoice m_choice;
  bool m_filling = false;
};
