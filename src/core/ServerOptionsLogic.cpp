#include "core/ServerOptionsLogic.h"

#include <algorithm>

#include "base/AsciiCase.h"
#include "core/ModTable.h"
#include "core/ServerRecord.h"
#include "platform/Prompt.h"

CServerOptionsLogic::CServerOptionsLogic(const ServerHold& server, bool rconEnabled, bool needsPassword,
                                         Prompt* notice)
    : m_server(server), m_rconEnabled(rconEnabled), m_needsPassword(needsPassword), m_notice(notice) {
  ServerRecord* record = m_server.Get();
  if (!record) return;
  ServerRecord& r = *record;
  if (r.adminModKey.empty()) r.adminModKey = kDefaultAdminModKey;
  if (r.clanModKey.empty()) r.clanModKey = kDefaultClanModKey;
  joinPassword = r.joinPassword;
  publicPassword = r.publicPassword != 0;
  adminModKey = r.adminModKey;
  adminModPassword = r.adminModPassword;
  clanModPassword = r.clanModPassword;
  rconPassword = r.rconPassword;
  clanModKey = r.clanModKey;
  alias = r.alias;
  slotOverride = std::clamp<int>(r.slotOverride, 0, 32);
}

bool CServerOptionsLogic::Accept() {
  ServerRecord* record = m_server.Get();
  if (!record) {
    // The heading may name an address that another server has now: the
    // user must not think the password went to that one.
    if (m_notice) m_notice->Notice(kServerOptionsLeftNotice, "Server Options (Passwords,..)");
    return false;
  }
  ServerRecord& r = *record;
  if (EqualsIgnoringAsciiCase(clanModKey, kDefaultClanModKey) && clanModPassword.empty()) clanModKey.clear();
  if (EqualsIgnoringAsciiCase(adminModKey, kDefaultAdminModKey) && adminModPassword.empty()) adminModKey.clear();
  r.joinPassword = joinPassword;
  r.publicPassword = publicPassword ? 1 : 0;
  r.adminModKey = adminModKey;
  r.adminModPassword = adminModPassword;
  r.clanModPassword = clanModPassword;
  r.rconPassword = rconPassword;
  r.clanModKey = clanModKey;
  r.alias = alias;
  r.slotOverride = static_cast<int8_t>(std::clamp(slotOverride, 0, 32));
  if (r.infoAnswered) UpdateFullFlag(r);
  return true;
}
