#include "session/GameOptionsLogic.h"

#include <algorithm>

#include "core/GameDefinition.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"

// --- Game Options -------------------------------------------------------------

void CGameOptionsLogic::Init() {
  const CSettingsRecord& s = m_settings;
  widthIndex = -1;
  for (int i = 0; i < 8; ++i)
    if (s.m_gParaWidth == kGameWidths[i]) widthIndex = i;
  windowed = s.m_gParaWin != 0;
  priority = SettingIndex(s.m_gParaRunPriority, 5, 0);
  numericPing = s.m_gParaNummericPing != 0;
  zone = s.m_gParaZone != 0;
  safe = s.m_gParaSave != 0;
  console = s.m_gParaConsole != 0;
  noJoy = s.m_gParaNoJoy != 0;
  noIpx = s.m_gParaNoIpx != 0;
  others = s.m_gParaOthers.substr(0, kGameOthersMax);
  rconIP = s.m_rcon_setIP != 0;
  rconPort = s.m_rcon_setPort != 0;
  rconPass = s.m_rcon_setPass != 0;
  clientportOn = (s.m_clientport_enable & 1) != 0;
  disableOnPaPb = (s.m_clientport_enable & 2) != 0;
  clientportText = std::to_string(s.m_clientport);
  m_shown = true;
}

int CGameOptionsLogic::Apply() {
  if (!m_shown) return 1;
  error = {};
  const RangedNumber port = CheckRangedNumber(clientportText, 1, 65535);
  if (!port.error.empty()) {
    error = {port.error, "clientport"};
    return 0;
  }
  CSettingsRecord& s = m_settings;
  s.m_gParaWin = windowed ? 1 : 0;
  // A stored width the list does not offer is kept, never emptied.
  if (widthIndex >= 0 && widthIndex < 8) s.m_gParaWidth = kGameWidths[widthIndex];
  s.m_gParaRunPriority = priority;
  s.m_gParaNummericPing = numericPing ? 1 : 0;
  s.m_gParaZone = zone ? 1 : 0;
  s.m_gParaSave = safe ? 1 : 0;
  s.m_gParaConsole = console ? 1 : 0;
  s.m_gParaNoJoy = noJoy ? 1 : 0;
  s.m_gParaNoIpx = noIpx ? 1 : 0;
  s.m_gParaOthers = others.substr(0, kGameOthersMax);
  s.m_rcon_setIP = rconIP ? 1 : 0;
  s.m_rcon_setPort = rconPort ? 1 : 0;
  s.m_rcon_setPass = rconPass ? 1 : 0;
  s.m_clientport_enable = (clientportOn ? 1 : 0) + (disableOnPaPb ? 2 : 0);
  s.m_clientport = port.value;
  return 1;
}

std::vector<LaunchRow> CGameOptionsLogic::Rows() const {
  const CSettingsRecord& s = m_settings;
  std::vector<LaunchRow> rows;
  for (int i = 0; i < s.m_modTable.count && i < ModTable::kSize; ++i) {
    const std::string& dir = s.m_modTable.dirs[i];
    std::string path, work;
    const int entry = s.FindModLaunchEntry(dir, path, work);
    if (entry < 0) continue;
    // Each row goes in at the top.
    rows.insert(rows.begin(), {s.m_modLaunch[entry].Mod, s.m_modTable.descriptions[i], path, work});
  }
  return rows;
}

bool CGameOptionsLogic::CanAddEntry() const { return m_settings.m_modLaunchCount < kModLaunchSlots; }

bool CGameOptionsLogic::AddEntry(const std::string& mod, const std::string& path, const std::string& dir) {
  if (!CanAddEntry()) return false;
  CSettingsRecord& s = m_settings;
  s.m_modLaunchCount = std::max(s.m_modLaunchCount, 0);
  s.m_modLaunch[s.m_modLaunchCount++] = {dir, path, mod};
  return true;
}

void CGameOptionsLogic::ChangeEntry(const std::string& mod, const std::string& path, const std::string& dir) {
  CSettingsRecord& s = m_settings;
  std::string p, d;
  const int entry = s.FindModLaunchEntry(mod, p, d);
  if (entry < 0) return;
  s.m_modLaunch[entry].Path = path;
  s.m_modLaunch[entry].Dir = dir;
}

void CGameOptionsLogic::DeleteEntry(const std::string& mod) {
  CSettingsRecord& s = m_settings;
  std::string p, d;
  const int entry = s.FindModLaunchEntry(mod, p, d);
  if (entry < 0) return;
  const int count = std::clamp(s.m_modLaunchCount, 0, kModLaunchSlots);
  for (int i = entry; i + 1 < count; ++i) s.m_modLaunch[i] = s.m_modLaunch[i + 1];
  s.m_modLaunch[count - 1] = {};
  s.m_modLaunchCount = count - 1;
}

// --- Extended Options -----------------------------------------------------------

std::optional<std::array<int, 4>> SplitMasterIp(const std::string& text) {
  std::array<int, 4> parts{};
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const size_t dot = text.find('.', start);
    if ((i < 3) == (dot == std::string::npos)) return std::nullopt;
    const std::string piece = text.substr(start, i < 3 ? dot - start : std::string::npos);
    const long v = settings::DecimalValue(piece);
    // A part above a byte leaves the control empty rather than cut short.
    if (v < 0 || v > 255) return std::nullopt;
    parts[static_cast<size_t>(i)] = static_cast<int>(v);
    start = dot + 1;
  }
  return parts;
}

std::vector<std::string> CExtendedOptionsLogic::MasterChoices() {
  const GameDefinition& hl = GameDefinitions()[GameDefinitionTable::kHalfLife];
  std::vector<std::string> out;
  for (size_t entry : {0u, 2u, 1u})
    if (entry < hl.masters.size()) out.push_back(hl.masters[entry].host);
  return out;
}

void CExtendedOptionsLogic::Init() {
  const CSettingsRecord& s = m_settings;
  const int values[6] = {s.m_TimeoutSingle, s.m_TimeoutAll, s.m_TimeoutListfetch, s.m_TimeoutRcon, s.m_MasterPort,
                         s.m_LimitListFetchCount};
  for (int i = 0; i < 6; ++i) fields[i] = std::to_string(values[i]);
  limit = s.m_LimitListFetch != 0;
  masterSel = s.m_MasterSel;
  onlyOneInstance = ReadSettingInt("OnlyOneInstance", 0) != 0;
  manual = s.m_MasterManual != 0;
  dontNotify = (ReadSettingInt("dont_view_again", 0) & 1) != 0;
  for (std::string& a : address) a.clear();
  if (std::optional<std::array<int, 4>> parts = SplitMasterIp(s.m_MasterIP))
    for (int i = 0; i < 4; ++i) address[i] = std::to_string((*parts)[static_cast<size_t>(i)]);
  m_shown = true;
}

int CExtendedOptionsLogic::Apply() {
  if (!m_shown) return 1;
  error = {};
  int values[6];
  for (int i = 0; i < 6; ++i) {
    const RangedNumber n = CheckRangedNumber(fields[i], kExtendedFields[i].low, kExtendedFields[i].high);
    if (!n.error.empty()) {
      error = {n.error, kExtendedFields[i].name};
      return 0;
    }
    values[i] = n.value;
  }
  CSettingsRecord& s = m_settings;
  bool filled = true;
  int parts[4] = {};
  for (int i = 0; i < 4; ++i) {
    const RangedNumber n = CheckRangedNumber(address[i], 0, 255);
    filled = filled && n.error.empty();
    parts[i] = n.value;
  }
  if (filled)
    s.m_MasterIP = std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]) + "." +
                   std::to_string(parts[3]);
  const int dontViewAgain = ReadSettingInt("dont_view_again", 0);
  WriteSettingInt("dont_view_again", dontNotify ? (dontViewAgain | 1) : (dontViewAgain & ~1));
  s.m_TimeoutSingle = values[0];
  s.m_TimeoutAll = values[1];
  s.m_TimeoutListfetch = values[2];
  s.m_TimeoutRcon = values[3];
  s.m_MasterPort = values[4];
  s.m_LimitListFetchCount = values[5];
  s.m_LimitListFetch = limit ? 1 : 0;
  s.m_MasterManual = manual ? 1 : 0;
  s.m_MasterSel = masterSel;
  WriteSettingInt("OnlyOneInstance", onlyOneInstance ? 1 : 0);
  return 1;
}
