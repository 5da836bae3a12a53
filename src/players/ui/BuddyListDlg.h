#pragma once
#include <QDialog>
#include <functional>
#include <string>

#include "players/BuddyWindowPlan.h"

class CBuddyList;
class CDragDropTree;
class CSettingsRecord;
class BuddyTrackerLink;
class Prompt;
class QLabel;
class QMenu;
class QStatusBar;
class QTreeWidgetItem;
struct ServerRecord;

// What the buddy window needs from the program.
struct BuddyWindowServices {
  CBuddyList& list;
  CSettingsRecord& settings;
  Prompt& prompt;
  BuddyTrackerLink& tracker;
  // Finds the server in the main list (adding it when missing), shows and
  // selects its row; null without a server manager.
  std::function<ServerRecord*(uint32_t ip, int32_t port)> selectServer;
  // Commands the main window runs for the window (142's buddy search, 35022).
  std::function<void(int command)> mainCommand;
  // The window is closing: the main window records its size and forgets it.
  std::function<void()> closed;
};

// The buddy list: a modeless window beside the main window with one tree
// item per buddy and the servers it was found on as children.
class CBuddyListDlg : public QDialog {
  Q_OBJECT
 public:
  CBuddyListDlg(QWidget* mainWindow, BuddyWindowServices services, int width, int height);
  ~CBuddyListDlg() override;

  void CreateAndShow();
  // 5 px right of the main window, 75 px below its top; kept on its screen
  // with the window manager's frame counted.
  void PlaceBesideMainWindow();
  // Rewrites the tree from the list; skipped while a drag runs.
  void FillTree();
  void UpdateStatusBar();
  void UpdateTitle();
  // A new nickname buddy with this first nickname, through "Edit Player".
  void AddNicknameBuddy(const std::string& firstNickname);
  // Removes the buddy's root item (the buddy is leaving the list).
  void DeleteBuddyTreeItem(const BuddyRecord& buddy);

  // The context menu for an item (null: the selected one).
  void OnTreeRightClick(QTreeWidgetItem* item, QPoint globalPos);
  // Fills `menu` for the buddy the last right click chose; tests use it too.
  void BuildContextMenu(QMenu& menu);
  // Chooses the buddy the menu commands act on, as a right click does.
  void SetMenuItem(QTreeWidgetItem* item);
  void RunMenuCommand(int id);
  void OnTreeDoubleClick(QTreeWidgetItem* item);
  void OnEditBuddy();
  void OnDeleteBuddy();
  void OnViewDetails();
  void OnGroupCommand(int id);
  void OnViewOnlyPlaying();

  CDragDropTree* Tree() const { return m_tree; }
  QStatusBar* StatusBar() const { return m_status; }
  QString StatusText() const;
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  BuddyRecord* MenuBuddy() const;
  // The buddy of a tree item; a server item stands for its buddy.
  static BuddyRecord* BuddyOfItem(QTreeWidgetItem* item);
  static int HitIndexOfItem(const QTreeWidgetItem* item);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  static void OnDrop(void* context, QTreeWidgetItem* dragged, QTreeWidgetItem* target, CDragDropTree* tree);

  QWidget* m_main;
  BuddyWindowServices m_services;
  CDragDropTree* m_tree = nullptr;
  QStatusBar* m_status = nullptr;
  QLabel* m_statusPart0 = nullptr;
  BuddyRecord* m_menuBuddy = nullptr;
  QTreeWidgetItem* m_menuItem = nullptr;
  std::string m_menuItemText;
  int m_width;
  int m_height;
};
