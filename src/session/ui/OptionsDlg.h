#pragma once
// The options window: a tree of the eleven pages on the left, the page shown
// on the right, OK and Cancel. OK applies every page in a fixed order and
// stays open on the first page that refuses a value.
#include <QDialog>
#include <array>

#include "session/OptionsWindowLogic.h"
#include "session/ui/OptionsPage.h"

class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class CPDOptionsGames;
class CPDOptionsPBTools;

class COptionsDlg : public QDialog {
  Q_OBJECT
 public:
  // `startPage`: 0 general; 1 game options; 3 game options with the
  // autodetection; 5, 6, 7 the anticheat page with a browse dialog.
  COptionsDlg(QWidget* parent, const OptionsServices& services, int startPage);
  ~COptionsDlg() override;

  // Shows a page (made active: it reads the settings the first time).
  void ShowPage(int page);
  int CurrentPage() const;
  COptionsPage* Page(int page) const { return m_pages[static_cast<size_t>(page)]; }
  QTreeWidgetItem* TreeItem(int page) const { return m_items[static_cast<size_t>(page)]; }
  // OK: applies the pages in order; ends the dialog when all succeeded.
  void OnOK();

 protected:
  // The start page is shown (and its dialogs posted) when the window first shows.
  void showEvent(QShowEvent* event) override;

 private:
  OptionsServices m_services;
  int m_startPage;
  QTreeWidget* m_tree;
  QStackedWidget* m_stack;
  std::array<COptionsPage*, kOptionsPageCount> m_pages{};
  std::array<QTreeWidgetItem*, kOptionsPageCount> m_items{};
  CPDOptionsGames* m_games = nullptr;
  bool m_started = false;
};

// Opens the options window on `startPage`; true when it ended with OK.
bool ShowOptions(QWidget* parent, const OptionsServices& services, int startPage);
