#include "session/IngameOptionsLogic.h"

#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "rcon/ServerGuard.h"

// --- InGame control ----------------------------------------------------------

int CIngameOptionsLogic::ItemOfGroup(int group) const {
  for (size_t i = 0; i < groupItems.size(); ++i)
    if (groupItems[i].group == group) return static_cast<int>(i);
  return -1;
}

void CIngameOptionsLogic::Init() {
  const CSettingsRecord& s = m_settings;
  m_shown = true;
  key = SettingIndex(s.m_HL_ingame_key2, 12, -1);
  viewTime = SettingIndex(s.m_HL_ingame_viewtime, 7, -1);
  // The list leaves out unnamed groups, so the item is found by its group.
  groupItem = ItemOfGroup(s.m_HL_ingame_wonid_grp);
  keepCommandMenu = (s.m_HL_ingame_flags2 & 1) != 0;
  keepKeyboardMenu = (s.m_HL_ingame_flags2 & 2) != 0;
  enabled = s.m_HL_enable_ingame1 != 0;
}

int CIngameOptionsLogic::Apply() {
  if (!m_shown) return 1;
  CSettingsRecord& s = m_settings;
  s.m_HL_enable_ingame1 = enabled ? 1 : 0;
  s.m_HL_ingame_key2 = key;
  s.m_HL_ingame_viewtime = viewTime;
  // No selection keeps the group: -1 is no group.
  if (groupItem >= 0 && groupItem < static_cast<int>(groupItems.size()))
    s.m_HL_ingame_wonid_grp = groupItems[static_cast<size_t>(groupItem)].group;
  s.m_HL_ingame_flags2 = (s.m_HL_ingame_flags2 & ~3) | (keepCommandMenu ? 1 : 0) | (keepKeyboardMenu ? 2 : 0);
  return 1;
}

void CIngame2OptionsLogic::Init() {
  email = m_settings.m_PV_looigu_kucp;
  password = m_settings.m_XC_zvqgci_xx;
  sayCommand = m_settings.m_HL_ingame_say;
  m_shown = true;
}

int CIngame2OptionsLogic::Apply() {
  if (!m_shown) return 1;
  m_settings.m_PV_looigu_kucp = email;
  m_settings.m_XC_zvqgci_xx = password;
  m_settings.m_HL_ingame_say = sayCommand;
  return 1;
}

// --- Rcon ----------------------------------------------------------------------

void CRconOptionsLogic::Init() {
  const CSettingsRecord& s = m_settings;
  checkSource = s.m_rcon_log_checksource != 0;
  autodetectAcmds = s.m_rcon_autodetectAcmds != 0;
  restoreLogState = s.m_restoreLogState != 0;
  stopLogsOnConnect = ReadSettingInt("StopLogsOnConnect", 1) != 0;
  limitOn = s.m_rcon_limitLines > 0;
  // Negated as a 64-bit number: the stored word may be INT_MIN.
  const long long limit = s.m_rcon_limitLines;
  limitText = std::to_string(limitOn ? limit : -limit);
  autoSort = s.m_rcon_autoSort != 0;
  saveLogsFile = s.m_rcon_savelogsFilename;
  saveLogs = s.m_rcon_savelogs != 0;
  m_shown = true;
}

int CRconOptionsLogic::Apply() {
  if (!m_shown) return 1;
  error = {};
  int limit = 0;
  const RangedNumber n = CheckRangedNumber(limitText, 10, 100000);
  if (limitOn) {
    // The edit is disabled while its box is clear, so only then is it checked.
    if (!n.error.empty()) {
      error = {n.error, "limitLines"};
      return 0;
    }
    limit = n.value;
  } else {
    const RangedNumber any = CheckRangedNumber(limitText, -100000000, 100000000);
    limit = any.error.empty() ? -any.value : m_settings.m_rcon_limitLines;
    if (limit > 0) limit = -limit;
  }
  CSettingsRecord& s = m_settings;
  WriteSettingInt("StopLogsOnConnect", stopLogsOnConnect ? 1 : 0);
  s.m_rcon_autodetectAcmds = autodetectAcmds ? 1 : 0;
  s.m_restoreLogState = restoreLogState ? 1 : 0;
  s.m_rcon_limitLines = limit;
  s.m_rcon_autoSort = autoSort ? 1 : 0;
  s.m_rcon_savelogsFilename = saveLogsFile;
  s.m_rcon_savelogs = saveLogs ? 1 : 0;
  s.m_rcon_log_checksource = checkSource ? 1 : 0;
  return 1;
}

GuardRule* CRconOptionsLogic::ParseRules() const { return ParseGuardRules(m_settings.m_rcon_messagesGuard); }

void CRconOptionsLogic::StoreRules(const GuardRule* rules) {
  m_settings.m_rcon_messagesGuard = SerializeGuardRules(rules);
  WriteSettingString("rcon_messagesGuard", m_settings.m_rcon_messagesGuard);
  // The live list the chat check reads follows the stored text.
  FreeGuardRules(m_settings.m_guardRules);
  m_settings.m_guardRules = ParseGuardRules(m_settings.m_rcon_messagesGuard);
}

void CRconOptionsLogic::FreeRules(GuardRule* rules) { FreeGuardRules(rules); }
