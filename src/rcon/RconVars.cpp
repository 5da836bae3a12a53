#include "rcon/RconVars.h"

#include <strings.h>

#include <cstdlib>

#include "core/SettingsRecord.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "rcon/RconControls.h"
#include "rcon/RconSession.h"
#include "rcon/RconText.h"

const std::array<const char*, CRconVars::kCount> CRconVars::kCheckNames = {
    "mp_flashlight", "mp_forcechasecam",   "mp_friendlyfire", "mp_autokick", "mp_tkpunish",
    "mp_mirrordamage", "mp_autoteambalance", "mp_footsteps",   "sv_cheats",   "sv_lan"};
const std::array<const char*, CRconVars::kCount> CRconVars::kTextNames = {
    "sv_gravity", "developer",  "mp_timelimit",  "mp_timeleft",       "mp_c4timer",
    "mp_roundtime", "mp_buytime", "mp_freezetime", "mp_hostagepenalty", "mp_logmessages"};

bool CRconVars::Ready() const { return session && session->State() == RconState::Ready; }

int CRconVars::Expected() const {
  return session && strcasecmp(session->General().gameDir.c_str(), "cstrike") == 0 ? 19 : 9;
}

void CRconVars::ResetValues() {
  checkValues.fill(0);
  for (std::string& t : textValues) t.clear();
  valuesRead = 0;
  m_checkRead.fill(false);
  m_textRead.fill(false);
  m_shownChecks = checkValues;
  m_shownTexts = textValues;
  m_unanswered = 0;
}

void CRconVars::ShowFields() {
  if (showFields) showFields();
  // What the controls show, read back (a check box shows any non-zero as 1).
  ReadControls();
  m_shownChecks = checkValues;
  m_shownTexts = textValues;
}

void CRconVars::FillControlInputs(RconControlInputs& in) const { in.varsAllRead = valuesRead != 0; }

bool CRconVars::Recognise(const std::string& text) {
  std::string name, value;
  if (!ReadVarAssignment(text, name, value)) return false;
  bool recognised = false;
  for (int i = 0; i < kCount; ++i) {
    if (strcasecmp(name.c_str(), kCheckNames[i]) != 0) continue;
    checkValues[i] = std::atoi(value.c_str());
    m_checkRead[i] = true;
    ++receivedCount;
    recognised = true;
  }
  for (int i = 0; i < kCount - 1; ++i) {
    if (strcasecmp(name.c_str(), kTextNames[i]) != 0) continue;
    textValues[i] = value;
    m_textRead[i] = true;
    ++receivedCount;
    recognised = true;
  }
  if (recognised && m_unanswered > 0) --m_unanswered;
  return recognised;
}

bool CRconVars::ReadVarReply(const std::string& text, bool logMessagesOnly) {
  // The connect sequence asks only for "mp_logmessages", as every page's reader does.
  if (logMessagesOnly) return RconPageReaders::ReadVarReply(text, true);
  // In state 2 (the refresh ended at the count of another game) only the
  // answers the last refresh still waits for, and only while they may come.
  if (session && session->State() == RconState::Ready) {
    const int64_t since = session->GetClock().MonotonicMs() - m_lastAskedMs;
    if (since > session->Settings().m_TimeoutRcon) m_unanswered = 0;
    if (m_unanswered == 0) return false;
  }
  if (!Recognise(text)) return false;
  ShowFields();
  if (receivedCount == Expected() && session) {
    // "Apply" follows valuesRead through the refresh's enable rules.
    valuesRead = 1;
    session->Socket().state = RconState::Ready;
    session->General().RefreshConnectionState();
  }
  return true;
}

void CRconVars::Refresh() {
  if (!Ready()) return;
  session->Socket().state = RconState::GettingVars;
  session->General().RefreshConnectionState();
  receivedCount = 0;
  m_checkRead.fill(false);
  m_textRead.fill(false);
  m_unanswered = kCount + kCount - 1;
  for (const char* name : kCheckNames) session->Send(std::string(name) + "\n\n");
  for (int i = 0; i < kCount - 1; ++i) session->Send(std::string(kTextNames[i]) + "\n\n");
  m_lastAskedMs = session->GetClock().MonotonicMs();
}

void CRconVars::Apply() {
  ReadControls();
  if (!Ready()) return;
  // Only what the server told us or the user changed: a field that was never
  // read holds no value of the server's, and writing it would set it to 0 or "".
  std::array<bool, kCount> sendCheck{};
  std::array<bool, kCount - 1> sendText{};
  bool any = false;
  for (int i = 0; i < kCount; ++i) {
    sendCheck[i] = m_checkRead[i] || checkValues[i] != m_shownChecks[i];
    any = any || sendCheck[i];
  }
  for (int i = 0; i < kCount - 1; ++i) {
    sendText[i] = m_textRead[i] || textValues[i] != m_shownTexts[i];
    any = any || sendText[i];
  }
  if (!any) return;
  // A quote in a value would end the quoted value early and let the rest
  // run as commands: nothing goes out then.
  for (int i = 0; i < kCount - 1; ++i) {
    if (!sendText[i] || FitsInQuotes(textValues[i])) continue;
    session->GetPrompt().Message(std::string(kTextNames[i]) + ": " + kQuoteRefusedText, "Error", PromptIcon::Error);
    return;
  }
  session->Socket().state = RconState::SettingVar;
  session->General().RefreshConnectionState();
  for (int i = 0; i < kCount; ++i)
    if (sendCheck[i]) session->Send(std::string(kCheckNames[i]) + " " + std::to_string(checkValues[i]) + "\n\n");
  for (int i = 0; i < kCount - 1; ++i)
    if (sendText[i]) session->Send(std::string(kTextNames[i]) + " \"" + textValues[i] + "\"\n\n");
}

void CRconVars::OnSetPassword() {
  if (!Ready()) return;
  const std::string initial = joinPassword ? joinPassword() : std::string();
  const std::optional<std::string> entered = session->GetPrompt().AskValue("", "Change password to: ", initial);
  if (!entered || !Ready()) return;
  if (!FitsInQuotes(*entered)) {
    session->GetPrompt().Message(kQuoteRefusedText, "Error", PromptIcon::Error);
    return;
  }
  session->Send("sv_password \"" + *entered + "\"\n\n");
  if (storeJoinPassword) storeJoinPassword(*entered);
}

void CRconVars::OnClearPassword() {
  if (Ready()) session->Send("sv_password \"\"\n\n");
}

void CRconVars::OnRestartRound1() {
  if (Ready()) session->Send("sv_restartround 1 \n\n");
}

void CRconVars::OnRestartRound() {
  if (!Ready()) return;
  const std::optional<std::string> entered = session->GetPrompt().AskValue("", "Restart round in (seconds): ", "1");
  if (!entered || !Ready()) return;
  if (!FitsInQuotes(*entered)) {
    session->GetPrompt().Message(kQuoteRefusedText, "Error", PromptIcon::Error);
    return;
  }
  session->Send("sv_restartround \"" + *entered + "\"\n\n");
}
