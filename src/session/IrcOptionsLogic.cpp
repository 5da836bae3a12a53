#include "session/IrcOptionsLogic.h"

#include "core/SettingsRecord.h"
#include "session/IngameText.h"
#include "session/IrcScript.h"

namespace {

int ValidKind(int kind) { return kind < 0 || kind > 2 ? 2 : kind; }

}  // namespace

void CIrcOptionsLogic::Init() {
  CSettingsRecord& s = m_settings;
  flags = s.m_IRC_flags;
  for (int k = 0; k < 3; ++k) {
    awayTexts[k] = IrcKindText(s, IrcText::Away, k);
    beforeTexts[k] = IrcKindText(s, IrcText::Before, k);
    afterTexts[k] = IrcKindText(s, IrcText::After, k);
  }
  support = (flags & IrcFlag::kDisabled) == 0;
  minimize = (flags & IrcFlag::kMinimiseClient) != 0;
  quit = !minimize && (flags & IrcFlag::kQuitClient) != 0;
  whitelistOn = s.m_IRC_whitelist_enable != 0;
  whitelist = s.m_IRC_channel_whitelist;
  blacklist = s.m_IRC_channel_blacklist;
  m_kind = 0;
  LoadShown();
  m_shown = true;
}

void CIrcOptionsLogic::StoreShown() {
  awayTexts[m_kind] = std::string(TrimBothBlanks(away));
  beforeTexts[m_kind] = std::string(TrimBothBlanks(before));
  afterTexts[m_kind] = std::string(TrimBothBlanks(after));
  const int bits[3][2] = {{IrcFlag::kAway, awayOn}, {IrcFlag::kBefore, beforeOn}, {IrcFlag::kAfter, afterOn}};
  for (const auto& b : bits) {
    if (b[1])
      flags |= IrcFlag::ForKind(b[0], m_kind);
    else
      flags &= ~IrcFlag::ForKind(b[0], m_kind);
  }
}

void CIrcOptionsLogic::LoadShown() {
  away = awayTexts[m_kind];
  before = beforeTexts[m_kind];
  after = afterTexts[m_kind];
  awayOn = (flags & IrcFlag::ForKind(IrcFlag::kAway, m_kind)) != 0;
  beforeOn = (flags & IrcFlag::ForKind(IrcFlag::kBefore, m_kind)) != 0;
  afterOn = (flags & IrcFlag::ForKind(IrcFlag::kAfter, m_kind)) != 0;
}

void CIrcOptionsLogic::SwitchKind(int kind) {
  StoreShown();
  m_kind = ValidKind(kind);
  LoadShown();
}

IrcDefaultTexts CIrcOptionsLogic::DefaultTexts(int kind) {
  const char* suffix[3] = {"", " (Password required!)", " (Password: %PASSWORD)"};
  const std::string on = std::string("%GAME on <BOLD>%NAME<BOLD> (%IPPORT)") + suffix[ValidKind(kind)] +
                         " with <BOLD>#ORV<BOLD>";
  return {"Playing " + on, "/ame is playing " + on, "/ame returned from playing " + on};
}

IrcPageEnabled CIrcOptionsLogic::Rules() const {
  IrcPageEnabled e;
  e.kinds = support;
  e.away = support && awayOn;
  e.before = support && beforeOn;
  e.after = support && afterOn;
  e.whitelist = whitelistOn;
  e.blacklist = !whitelistOn;
  return e;
}

std::string CIrcOptionsLogic::NormaliseChannelList(std::string_view list) {
  std::string out;
  for (char c : TrimBothBlanks(list))
    if (c != ' ' && c != '\t') out += c;
  if (!out.empty() && out.back() != ',') out += ',';
  return out;
}

int CIrcOptionsLogic::Apply() {
  if (!m_shown) return 1;
  CSettingsRecord& s = m_settings;
  StoreShown();
  for (int k = 0; k < 3; ++k) {
    IrcKindText(s, IrcText::Away, k) = awayTexts[k];
    IrcKindText(s, IrcText::Before, k) = beforeTexts[k];
    IrcKindText(s, IrcText::After, k) = afterTexts[k];
  }
  flags &= ~(IrcFlag::kDisabled | IrcFlag::kMinimiseClient | IrcFlag::kQuitClient);
  if (!support) flags |= IrcFlag::kDisabled;
  if (minimize)
    flags |= IrcFlag::kMinimiseClient;
  else if (quit)
    flags |= IrcFlag::kQuitClient;
  // Only this page's bits: the scripts page owns the nick bit, and its Test
  // may have applied it since this page was read.
  s.m_IRC_flags = (s.m_IRC_flags & ~IrcFlag::kPageBits) | (flags & IrcFlag::kPageBits);
  s.m_IRC_whitelist_enable = whitelistOn ? 1 : 0;
  s.m_IRC_channel_whitelist = NormaliseChannelList(whitelist);
  s.m_IRC_channel_blacklist = NormaliseChannelList(blacklist);
  return 1;
}
