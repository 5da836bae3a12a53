#include "mainwin/RulesMenuCommands.h"

#include "platform/Prompt.h"
#include "rcon/RconLeagueSender.h"
#include "rcon/RconSocket.h"

namespace {
constexpr int kChangeValueId = 32822;
constexpr const char* kRefusedCaption = "Rcon";
}  // namespace

bool RconConnected(const CRconSocket* socket) {
  return socket && (socket->state == RconState::Ready || socket->state == RconState::GettingStatus);
}

bool IsSafeRuleName(std::string_view name) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool HasControlCharacter(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

RulesMenuPlan PlanRulesMenu(CLeagueSet* leagues, const CRconSocket* socket, const std::string& gameDir) {
  RulesMenuPlan plan;
  const bool connected = RconConnected(socket);
  plan.changeValue = connected;
  if (!leagues) return plan;
  leagues->SetCurrentGameDir(gameDir);
  static constexpr int kFirst[3] = {CLeagueSet::kSendOneFirstId, CLeagueSet::kSendAllFirstId,
                                    CLeagueSet::kToggleFirstId};
  static constexpr int kPlaceholder[3] = {33203, 33202, 33201};
  for (int i = 0; i < 3; ++i) {
    // Only the compare pop-up shows check marks (the shown columns).
    plan.popups[i] = leagues->InsertMenuItems(gameDir, kFirst[i], kPlaceholder[i], i == 2);
    const bool filled = !gameDir.empty() && plan.popups[i].done && !plan.popups[i].items.empty();
    plan.popupEnabled[i] = filled && (i == 2 || connected);
  }
  return plan;
}

bool RulesMenuCommands::Handles(int id) {
  return id == kChangeValueId ||
         (id >= CLeagueSet::kSendOneFirstId && id < CLeagueSet::kToggleFirstId + CLeagueSet::kSlots);
}

RulesMenuCommands::Outcome RulesMenuCommands::Run(int id, const std::string& name, const std::string& value) {
  const auto sent = [](bool ok) { return ok ? Outcome::Sent : Outcome::Nothing; };
  if (id == kChangeValueId) return sent(ChangeValue(name, value));
  if (!m_leagues) return Outcome::Nothing;
  if (id >= CLeagueSet::kToggleFirstId && id < CLeagueSet::kToggleFirstId + CLeagueSet::kSlots) {
    if (m_leagues->CurrentGameDir().empty()) return Outcome::Nothing;
    m_leagues->ToggleVisibility(m_leagues->CurrentGameDir(), id - CLeagueSet::kToggleFirstId);
    return Outcome::ColumnToggled;
  }
  if (!RconConnected(m_socket) || name.empty()) return Outcome::Nothing;
  if (id >= CLeagueSet::kSendAllFirstId) return sent(SendLeague(id - CLeagueSet::kSendAllFirstId, ""));
  if (id >= CLeagueSet::kSendOneFirstId) {
    // The name comes from whatever server's rules are listed: only a plain
    // variable name may go into the command.
    if (!IsSafeRuleName(name)) {
      m_prompt.Message("The rule name \"" + name + "\" cannot be sent: it may only hold letters, digits, \"_\", \".\" and \"-\".",
                       kRefusedCaption, PromptIcon::Warning);
      return Outcome::Nothing;
    }
    return sent(SendLeague(id - CLeagueSet::kSendOneFirstId, name));
  }
  return Outcome::Nothing;
}

bool RulesMenuCommands::SendLeague(int league, const std::string& variable) {
  if (league < 0 || league >= m_leagues->Count()) return false;
  const LeagueSendResult r = SendLeagueOverRcon(*m_leagues, *m_socket, league, variable);
  const std::string skipped = CLeagueSet::SkippedMessage(r);
  if (!skipped.empty()) m_prompt.Message(skipped, kRefusedCaption, PromptIcon::Warning);
  return r.sent > 0;
}

bool RulesMenuCommands::ChangeValue(const std::string& name, const std::string& value) {
  if (!RconConnected(m_socket) || name.empty()) return false;
  if (!IsSafeRuleName(name)) {
    m_prompt.Message("The rule name \"" + name + "\" cannot be changed over rcon: it may only hold letters, digits, \"_\", \".\" and \"-\".",
                     kRefusedCaption, PromptIcon::Warning);
    return false;
  }
  const std::optional<std::string> entered =
      m_prompt.AskValue("", "Change value of " + name + ":", value, "Current value: " + value);
  if (!entered) return false;
  if (HasControlCharacter(*entered)) {
    m_prompt.Message("The value was not sent: it holds a line break or another control character.", kRefusedCaption,
                     PromptIcon::Warning);
    return false;
  }
  // The session may have ended while the prompt was open.
  if (!RconConnected(m_socket)) return false;
  return m_socket->SendCommand(m_socket->RconText(name + " " + *entered + "\n\n"), true) ==
         CRconSocket::SendResult::Sent;
}
