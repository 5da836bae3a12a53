#pragma once
#include <QDialog>
#include <vector>

#include "players/BuddyWindowPlan.h"

class Prompt;
class QPushButton;
class QTreeWidget;
struct BuddyRecord;

// "Edit Player": the nicknames of one nickname buddy with their match types.
class CEditBuddyDlg : public QDialog {
  Q_OBJECT
 public:
  // How the dialog opens: 0 as it is, 1 with "Add" at once, 2 with the first
  // row selected and "Edit" at once.
  enum Mode { kOpenPlain = 0, kOpenAdd = 1, kOpenEdit = 2 };

  CEditBuddyDlg(QWidget* parent, Prompt& prompt, int mode);
  // The buddy to edit; OK writes the rows back into it, Cancel leaves it.
  void SetBuddy(BuddyRecord* buddy);
  BuddyRecord* Buddy() const { return m_buddy; }
  // Runs the dialog on `buddy`; true after OK.
  static bool Edit(QWidget* parent, Prompt& prompt, BuddyRecord& buddy, int mode);

  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnDisplayThis();
  void UpdateButtons();
  std::vector<BuddyNicknameRow> Rows() const;

  QTreeWidget* list;  // 1087
  QPushButton* addButton;
  QPushButton* editButton;
  QPushButton* deleteButton;
  QPushButton* displayButton;

 public slots:
  void accept() override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void InsertRow(int at, const BuddyNicknameRow& row);
  void SetRow(int at, const BuddyNicknameRow& row);
  int SelectedRow() const;
  void SelectRow(int row);

  Prompt& m_prompt;
  int m_mode;
  bool m_opened = false;
  BuddyRecord* m_buddy = nullptr;
};
