#pragma once
// The tracker client's windows: its messages, the buddy window's title and
// items, and the tracker dialogs. Runs from the tick's queue.
#include <QPointer>
#include <functional>

#include "players/BuddyTrackerClient.h"

class CBuddyList;
class CBuddyListDlg;
class CBuddySearchDlg;
class Clock;
class Prompt;
class QWidget;
class UrlOpener;

class CTrackerWindows final : public TrackerUi {
 public:
  CTrackerWindows(QWidget* main, Prompt& prompt, UrlOpener& urls, CBuddyTrackerClient& client, CBuddyList& buddies,
                  std::function<CBuddyListDlg*()> buddyWindow);

  void Message(const std::string& text, const std::string& caption, PromptIcon icon) override;
  void RefreshTitle() override;
  void OpenOwnDetails(const tracker::UserDetails& details) override;
  void OpenBuddyDetails(const tracker::UserDetails& details) override;
  AuthChoice AskAuthorization(const tracker::AuthRequest& request, bool alreadyBuddy) override;
  std::optional<std::string> AskAddReason(const tracker::AuthRequest& request) override;
  void SearchReply(uint8_t status, const tracker::SearchResults& results) override;
  void AddAcknowledged() override;
  void DropTreeItem(const BuddyRecord& buddy) override;

  // The main window's tracker commands.
  void CreateUser();                                                  // 35023
  void ChangeUser(int& id, std::string& password, int& buddytFlags);  // 35024
  void EditMyDetails();                                               // 35021
  void AddTrackerBuddies(const Clock& clock);                         // 35022
  CBuddySearchDlg* SearchDialog() const { return m_search; }

  // The own password (the edit dialog shows it in both fields).
  std::function<std::string()> m_password;
  // "Don't save my password" was chosen (true) or cleared: the stored password follows at once.
  std::function<void(bool notSaved)> m_passwordNotSaved;

 private:
  QWidget* m_main;
  Prompt& m_prompt;
  UrlOpener& m_urls;
  CBuddyTrackerClient& m_client;
  CBuddyList& m_buddies;
  std::function<CBuddyListDlg*()> m_buddyWindow;
  CBuddySearchDlg* m_search = nullptr;  // while its dialog is open
};
