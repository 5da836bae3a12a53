#include "core/ServerOptionsLogic.h"

#include <algorithm>

#include "base/AsciiCase.h"
#include "core/ModTable.h"
#include "core/ServerRecord.h"

CServerOptionsLogic::CServerOptionsLogic(ServerRecord& record, bool rconEnabled, bool needsPassword)
    : m_record(record), m_rconEnabled(rconEnabled), m_needsPassword(needsPassword) {
  if (m_record.adminModKey.empty()) m_record.adminModKey = kDefaultAdminModKey;
  if (m_record.clanModKey.empty()) m_record.clanModKey = kDefaultClanModKey;
  joinPassword = m_record.joinPassword;
  publicPassword = m_record.publicPassword != 0;
  adminModKey = m_record.adminModKey;
  adminModPassword = m_record.adminModPassword;
  clanModPassword = m_record.clanModPassword;
  rconPassword = m_record.rconPassword;
  clanModKey = m_record.clanModKey;
  alias = m_record.alias;
  slotOverride = std::clamp<int>(m_record.slotOverride, 0, 32);
}

void CServerOptionsLogic::Accept() {
  if (EqualsIgnoringAsciiCase(clanModKey, kDefaultClanModKey) && clanModPassword.empty()) clanModKey.clear();
  if (EqualsIgnoringAsciiCase(adminModKey, kDefaultAdminModKey) && adminModPassword.empty()) adminModKey.clear();
  m_record.joinPassword = joinPassword;
  m_record.publicPassword = publicPassword ? 1 : 0;
  m_record.adminModKey = adminModKey;
  m_record.adminModPassword = adminModPassword;
  m_record.clanModPassword = clanModPassword;
  m_record.rconPassword = rconPassword;
  m_record.clanModKey = clanModKey;
  m_record.alias = alias;
  m_record.slotOverride = static_cast<int8_t>(std::clamp(slotOverride, 0, 32));
  if (m_record.infoAnswered) UpdateFullFlag(m_record);
}
