#include "session/MessengerOptionsLogic.h"

#include "core/SettingsHelpers.h"
#include "core/SettingsKeys.h"
#include "core/SettingsRecord.h"

std::string ToEditLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

std::string FromEditLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// --- Instant Messenger -------------------------------------------------------

namespace {
std::string* MessageMember(CSettingsRecord& s, int kind) {
  std::string* members[3] = {&s.m_ICQ_MessagePublic, &s.m_ICQ_MessagePW, &s.m_ICQ_MessagePublicPW};
  return members[kind < 1 || kind > 3 ? 0 : kind - 1];
}
constexpr const char* kMessageKeys[3] = {"ICQ_MessagePublic", "ICQ_MessagePW", "ICQ_MessagePublicPW"};
}  // namespace

void CMessengerOptionsLogic::Init() {
  CSettingsRecord& s = m_settings;
  m_shown = true;
  enableBits = s.m_ICQ_Enable & 0x3F;
  if (s.m_ICQ_Yahoo_stateBack < 0) {
    yahooBackOn = false;
    yahooBack = SettingIndex(~s.m_ICQ_Yahoo_stateBack, 11, -1);
  } else {
    yahooBackOn = true;
    yahooBack = SettingIndex(s.m_ICQ_Yahoo_stateBack, 11, -1);
  }
  yahooState = SettingIndex(s.m_ICQ_Yahoo_state, 11, -1);
  minimize = s.m_ICQ_minimize == 1;
  quit = s.m_ICQ_minimize == 2;
  const int st = s.m_ICQ_Status;
  status = (st >= 0 && st <= 6 && st != 2) ? st : 2;
  msnStatus = SettingIndex(s.m_ICQ_MSNStatus, 7, -1);
  int back = s.m_ICQ_Status2;
  changeOnReturn = back >= 0;
  if (back < 0) back = ~back;
  status2 = back >= 1 && back <= 6 ? back : 0;
  for (int k = 1; k <= 3; ++k) messages[k - 1] = *MessageMember(s, k);
  setMessage = s.m_ICQ_set_message != 0;
  kind = 1;
  editText = messages[0];
}

MessengerEnabled CMessengerOptionsLogic::Rules() const {
  MessengerEnabled e;
  const bool q = quit;
  e.others = !q;
  const bool icqLike = (enableBits & (kImIcq | kImTrillian | kImMiranda)) != 0;
  e.status = e.returnBox = icqLike && !q;
  e.status2 = e.status && changeOnReturn;
  const bool yahoo = (enableBits & kImYahoo) != 0;
  e.yahooState = e.yahooBackBox = !q && yahoo;
  e.yahooBack = e.yahooState && yahooBackOn;
  e.msnStatus = (enableBits & kImMsn) && !q;
  const bool msnAway = (enableBits & kImMsn) && (msnStatus == 1 || msnStatus == 3);
  const bool icqAway = (enableBits & (kImIcq | kImMiranda)) && status >= 1 && status <= 5;
  e.messageGroup = setMessage && !q && ((enableBits & kImTrillian) || msnAway || (enableBits & kImAim) || icqAway);
  return e;
}

void CMessengerOptionsLogic::SwitchMessageKind(int newKind) {
  if (kind >= 1 && kind <= 3) messages[kind - 1] = editText;
  if (newKind >= 1 && newKind <= 3) kind = newKind;
  editText = messages[kind - 1];
}

std::string CMessengerOptionsLogic::DefaultMessage() const {
  const SettingKey* key = FindSettingKey(kMessageKeys[kind < 1 || kind > 3 ? 0 : kind - 1]);
  return key && key->textDefault ? key->textDefault : "";
}

int CMessengerOptionsLogic::Apply() {
  if (!m_shown) return 1;
  CSettingsRecord& s = m_settings;
  SwitchMessageKind(kind);
  s.m_ICQ_MSNStatus = msnStatus;
  s.m_ICQ_Enable = enableBits & 0x3F;
  s.m_ICQ_Yahoo_stateBack = yahooBackOn ? yahooBack : ~yahooBack;
  s.m_ICQ_Yahoo_state = yahooState;
  s.m_ICQ_minimize = quit ? 2 : minimize ? 1 : 0;
  s.m_ICQ_Status = (status >= 0 && status <= 4) || status == 6 ? status : 5;
  const int back = status2 >= 1 && status2 <= 6 ? status2 : 0;
  s.m_ICQ_Status2 = changeOnReturn ? back : ~back;
  for (int k = 1; k <= 3; ++k) *MessageMember(s, k) = messages[k - 1];
  s.m_ICQ_set_message = setMessage ? 1 : 0;
  return 1;
}

// --- mIRC/gIRC scripts ----------------------------------------------------------

std::string MircScriptCommand(int action, const std::string& installFolder) {
  switch (action) {
    case 1: return "/load -rs \"" + installFolder + "\\mIRC_scripts\\orv-irc.mrc\"\n";
    case 2: return "/load -rs \"" + installFolder + "\\mIRC_scripts\\orv-nick.mrc\"\n";
    case 3: return "//unload -rs $+(\",$script(orv-irc.mrc),\")\n";
    case 4: return "//unload -rs $+(\",$script(orv-nick.mrc),\")\n";
    default: return {};
  }
}

namespace {
std::string ResponseToEdit(const std::string& stored) {
  std::string out;
  for (size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] == '\\' && i + 1 < stored.size() && stored[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += stored[i];
    }
  }
  return out;
}

std::string ResponseToStored(const std::string& edit) {
  std::string out;
  for (char c : edit) {
    if (c == '\r') continue;
    if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}
}  // namespace

std::string CScriptOptionsLogic::DefaultResponse() const { return ResponseToEdit(m_settings.m_ircTriggerResponseDefault); }

void CScriptOptionsLogic::Init() {
  CSettingsRecord& s = m_settings;
  std::string name;
  ReadSettingString(name, "IRC_Skript_triggername", kTriggerNames[0]);
  triggerItems = {kTriggerNames[0], kTriggerNames[1]};
  if (name == kTriggerNames[0]) {
    triggerIndex = 0;
  } else if (name == kTriggerNames[1]) {
    triggerIndex = 1;
  } else {
    triggerItems.push_back(name);
    triggerIndex = 2;
  }
  triggerText = name;
  logType = s.m_IRC_skript_logtype >= 0 && s.m_IRC_skript_logtype <= 2 ? s.m_IRC_skript_logtype : 2;
  std::string stored;
  ReadSettingString(stored, "IRC_Skript_triggerresponse", s.m_ircTriggerResponseDefault);
  response = ResponseToEdit(stored);
  nick = s.m_IRC_script_changenick;
  changeNick = (s.m_IRC_flags & (1 << 17)) != 0;
  UpdateScriptStatus(0);
  m_shown = true;
}

void CScriptOptionsLogic::UpdateScriptStatus(int action) {
  const std::string command = MircScriptCommand(action, m_settings.m_installFolder);
  m_mask = m_deliver ? m_deliver(command) : 1;
}

ScriptPageEnabled CScriptOptionsLogic::Rules() const {
  ScriptPageEnabled e;
  const bool reached = (m_mask & 1) == 0;
  e.linkButton = e.triggerButton = reached;
  e.hintsShown = !reached;
  e.linkButtonText = (m_mask & 2) ? "Uninstall script" : "Install script";
  e.triggerButtonText = (m_mask & 4) ? "Uninstall script" : "Install script";
  e.triggerControls = reached && (m_mask & 4);
  e.nickEdit = e.triggerControls && changeNick;
  return e;
}

std::string CScriptOptionsLogic::LogTypeCaption(int state) {
  return state == 2 ? "Log to a extra window" : "Log to status window";
}

int CScriptOptionsLogic::Apply() {
  if (!m_shown) return 1;
  CSettingsRecord& s = m_settings;
  s.m_IRC_skript_logtype = logType;
  WriteSettingInt("IRC_Skript_flags", ReadSettingInt("IRC_Skript_flags", 3) & ~3);
  WriteSettingString("IRC_Skript_triggername", triggerText);
  WriteSettingString("IRC_Skript_triggerresponse", ResponseToStored(response));
  s.m_IRC_script_changenick = nick;
  if (changeNick)
    s.m_IRC_flags |= 1 << 17;
  else
    s.m_IRC_flags &= ~(1 << 17);
  return 1;
}
