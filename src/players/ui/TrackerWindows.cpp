#include "players/ui/TrackerWindows.h"

#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "players/BuddyList.h"
#include "players/ui/BuddyAuthDlg.h"
#include "players/ui/BuddyDetailsDlg.h"
#include "players/ui/BuddyListDlg.h"
#include "players/ui/BuddyLoginDlg.h"
#include "players/ui/BuddySearchDlg.h"
#include "players/ui/BuddyUserDlg.h"

CTrackerWindows::CTrackerWindows(QWidget* main, Prompt& prompt, UrlOpener& urls, CBuddyTrackerClient& client,
                                 CBuddyList& buddies, std::function<CBuddyListDlg*()> buddyWindow)
    : m_main(main), m_prompt(prompt), m_urls(urls), m_client(client), m_buddies(buddies),
      m_buddyWindow(std::move(buddyWindow)) {}

void CTrackerWindows::Message(const std::string& text, const std::string& caption, PromptIcon icon) {
  m_prompt.Message(text, caption, icon);
}

void CTrackerWindows::RefreshTitle() {
  if (CBuddyListDlg* w = m_buddyWindow ? m_buddyWindow() : nullptr) w->UpdateTitle();
}

void CTrackerWindows::DropTreeItem(const BuddyRecord& buddy) {
  if (CBuddyListDlg* w = m_buddyWindow ? m_buddyWindow() : nullptr) w->DeleteBuddyTreeItem(buddy);
}

void CTrackerWindows::OpenOwnDetails(const tracker::UserDetails& details) {
  CBuddyUserDlg dlg(m_main, m_prompt, &m_client, CBuddyUserDlg::kEditMine);
  dlg.SetDetails(details, m_password ? m_password() : std::string());
  dlg.exec();
}

void CTrackerWindows::OpenBuddyDetails(const tracker::UserDetails& details) {
  CBuddyDetailsDlg dlg(m_main, details, m_urls, m_prompt);
  dlg.exec();
}

TrackerUi::AuthChoice CTrackerWindows::AskAuthorization(const tracker::AuthRequest& r, bool alreadyBuddy) {
  CBuddyAuthDlg dlg(m_main, m_prompt, CBuddyAuthDlg::kAnswer, r.nickname, r.requesterId, r.reason, !alreadyBuddy);
  dlg.onInformation = [this](uint32_t id) { m_client.RequestDetails(static_cast<int32_t>(id)); };
  if (dlg.exec() != QDialog::Accepted) return AuthChoice::Decline;
  return dlg.Result() == 1 ? AuthChoice::AuthorizeAndAdd : AuthChoice::Authorize;
}

std::optional<std::string> CTrackerWindows::AskAddReason(const tracker::AuthRequest& r) {
  CBuddyAuthDlg dlg(m_main, m_prompt, CBuddyAuthDlg::kRequest, r.nickname, r.requesterId, {}, true);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.Reason();
}

void CTrackerWindows::SearchReply(uint8_t status, const tracker::SearchResults& results) {
  if (m_search) m_search->OnSearchReply(status, results);
}

void CTrackerWindows::AddAcknowledged() {
  if (m_search) m_search->OnAddAcknowledged();
}

void CTrackerWindows::CreateUser() {
  if (!m_client.Enabled()) return;
  CBuddyUserDlg dlg(m_main, m_prompt, &m_client, CBuddyUserDlg::kRegister);
  dlg.exec();
}

void CTrackerWindows::ChangeUser(int& id, std::string& password, int& buddytFlags) {
  if (!m_client.Enabled()) return;
  CBuddyLoginDlg dlg(m_main, m_prompt, id, password, buddytFlags);
  if (dlg.exec() != QDialog::Accepted) return;
  buddytFlags = dlg.Flags(buddytFlags);
  if (m_passwordNotSaved) m_passwordNotSaved(buddytFlags & 1);
  m_client.StartLoginAs(dlg.Id(), dlg.Password());
}

void CTrackerWindows::EditMyDetails() { m_client.StartOwnDetails(); }

void CTrackerWindows::AddTrackerBuddies(const Clock& clock) {
  if (!m_client.Enabled() || m_client.OwnUserId() == 0) return;
  CBuddySearchDlg dlg(m_main, m_prompt, m_client, m_buddies, clock);
  m_search = &dlg;
  dlg.exec();
  m_search = nullptr;
}
