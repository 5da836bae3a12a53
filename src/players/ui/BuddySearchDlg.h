#pragma once
#include <QDialog>
#include <QTimer>
#include <cstdint>

#include "players/BuddyTrackerMessages.h"

class CBuddyList;
class CBuddyTrackerClient;
class Clock;
class Prompt;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Search and add tracker buddies": a search at the tracker and the adding
// of a found user, by a double click on the result.
class CBuddySearchDlg : public QDialog {
  Q_OBJECT
 public:
  CBuddySearchDlg(QWidget* parent, Prompt& prompt, CBuddyTrackerClient& client, CBuddyList& buddies,
                  const Clock& clock);
  ~CBuddySearchDlg() override;

  void OnStartSearch();
  void OnNewSearch();
  void OnSearchReply(uint8_t status, const tracker::SearchResults& results);
  void OnResultDoubleClick(QTreeWidgetItem* item);
  void OnTimer();
  void OnAddAcknowledged();
  void EnableControls();
  bool SearchPending() const { return m_searchPending; }
  bool AddPending() const { return m_addPending; }
  QString StatusText() const;

  QLineEdit *buddyId, *nickname, *email, *clanTag, *clanName, *firstName, *lastName;
  QComboBox* country;
  QComboBox* ageClass;
  QCheckBox* exactOnly;
  QPushButton* startButton;
  QPushButton* newButton;
  QTreeWidget* results;

 private:
  Prompt& m_prompt;
  CBuddyTrackerClient& m_client;
  CBuddyList& m_buddies;
  const Clock& m_clock;
  QLabel* m_status = nullptr;
  QTimer m_timer;  // 1001, every 500 ms
  bool m_searchPending = false;
  bool m_addPending = false;
  int64_t m_requestMs = 0;
};
