#include "rcon/RconAdminMod.h"

#include "core/SettingsRecord.h"
#include "platform/Prompt.h"
#include "rcon/RconControls.h"
#include "rcon/RconSession.h"
#include "rcon/RconText.h"

const char* const CRconAdminMod::kColorWords[kColorCount] = {"Black", "Blue", "Green", "Red", "White", "Yellow"};

void CRconAdminMod::SetPluginFlags(bool adminModPresent, bool clanModPresent) {
  adminMod = adminModPresent ? 1 : 0;
  clanMod = clanModPresent ? 1 : 0;
}

void CRconAdminMod::ResetConnection() {
  adminMod = clanMod = funMode = 0;
  ShowFields();
}

bool CRconAdminMod::CanSend(Needs needs) const {
  const bool plugin = needs == Needs::AdminMod ? adminMod != 0 : (adminMod || clanMod);
  return plugin && session && session->State() == RconState::Ready;
}

void CRconAdminMod::LoadSettings() {
  adminMod = clanMod = 0;
  if (session) {
    const CSettingsRecord& s = session->Settings();
    adminId = s.m_rcon_a_ID;
    identify = s.m_rcon_a_identify;
    centerColor = s.m_rcon_a_csaycolor;
    typeColor = s.m_rcon_a_tsaycolor;
  }
  ShowFields();
}

void CRconAdminMod::StorePageSettings() {
  ReadControls();
  if (!session) return;
  CSettingsRecord& s = session->Settings();
  s.m_rcon_a_ID = adminId;
  s.m_rcon_a_identify = identify;
  s.m_rcon_a_tsaycolor = ColorIndex(typeColor);
  s.m_rcon_a_csaycolor = ColorIndex(centerColor);
}

// Chat texts go out unquoted (Clan Mod's vote in quotes): a ";", a quote or a
// line break would end the message and run the rest as a server command.
bool CRconAdminMod::ChatTextRefused(const std::string& text) {
  if (IsChatSafeText(text)) return false;
  session->GetPrompt().Message(kChatRefusedText, "Error", PromptIcon::Error);
  return true;
}

void CRconAdminMod::OnAdminSay(const TextSource& takeText) {
  if (!CanSend(Needs::Either)) return;
  ReadControls();
  std::string text = takeText();
  if (text.empty()) return;
  if (identify) text = "Message from '" + adminId + "': " + text;
  if (ChatTextRefused(text)) return;
  session->Send((adminMod ? "admin_command admin_ssay " : "cm_say @@@@ ") + text);
}

void CRconAdminMod::OnAdminChat(const TextSource& takeText) {
  if (!CanSend(Needs::Either)) return;
  std::string text = takeText();
  if (text.empty()) return;
  if (identify) text = "(" + adminId + ") " + text;
  if (ChatTextRefused(text)) return;
  session->Send((adminMod ? "admin_command admin_chat " : "cm_sayadmin ") + text);
}

void CRconAdminMod::SendColored(const TextSource& takeText, int selection, const char* adminCommand,
                                const char* clanPrefix) {
  const std::string text = takeText();
  if (text.empty() || ChatTextRefused(text)) return;
  const int color = ColorIndex(selection);
  if (adminMod)
    session->Send(std::string(adminCommand) + kColorWords[color] + " " + text);
  else
    session->Send(std::string(clanPrefix) + kColorLetters[color] + " " + text);
}

void CRconAdminMod::OnCenterSay(const TextSource& takeText) {
  if (!CanSend(Needs::Either)) return;
  ReadControls();
  SendColored(takeText, centerColor, "admin_command admin_csay ", "cm_say @@");
  session->Settings().m_rcon_a_csaycolor = ColorIndex(centerColor);
}

void CRconAdminMod::OnTypeSay(const TextSource& takeText) {
  if (!CanSend(Needs::Either)) return;
  ReadControls();
  SendColored(takeText, typeColor, "admin_command admin_tsay ", "cm_say @");
  session->Settings().m_rcon_a_tsaycolor = ColorIndex(typeColor);
}

void CRconAdminMod::OnVoteSay(const TextSource& takeText) {
  if (!CanSend(Needs::Either)) return;
  const std::string text = takeText();
  if (text.empty() || ChatTextRefused(text)) return;
  if (adminMod)
    session->Send("admin_command admin_vsay " + text);
  else
    session->Send("cm_vote \"" + text + "\"");
}

void CRconAdminMod::OnAdminCmd(const TextSource& takeText) {
  if (!CanSend(Needs::AdminMod)) return;
  const std::string text = WithoutLineBreaks(takeText());
  if (!text.empty()) session->Send("admin_command " + text);
}

void CRconAdminMod::OnVoteRestartRound() {
  if (!CanSend(Needs::Either)) return;
  if (adminMod)
    session->Send("admin_command admin_vote_restart");
  else
    session->Send("cm_vote \"Restart Round?\" \"Yes\" \"sv_restartround 1\" \"No\" \" \"");
}

void CRconAdminMod::OnFunMode() {
  if (!CanSend(Needs::AdminMod)) return;
  ReadControls();
  if (funMode) {
    session->Send("admin_command admin_fun 1");
  } else {
    ShowFields();
    session->Send("admin_command admin_fun 0");
  }
  session->General().RefreshConnectionState();
}

void CRconAdminMod::OnAdminDisco() {
  if (!CanSend(Needs::AdminMod)) return;
  ReadControls();
  session->Send("admin_command admin_disco");
  session->General().RefreshConnectionState();
}
