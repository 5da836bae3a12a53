#include "session/GeneralOptionsLogic.h"

#include <algorithm>

#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "session/LaunchRules.h"

// --- General Options ------------------------------------------------------------

namespace {
constexpr int kPresetPositions[7] = {5, 15, 25, 30, 40, 45, 55};
// Lowest position of presets 1..6.
constexpr int kPresetFloors[6] = {10, 20, 28, 35, 42, 50};
}  // namespace

int CGeneralOptionsLogic::PresetForPosition(int p) {
  int preset = 0;
  for (int floor : kPresetFloors)
    if (p >= floor) ++preset;
  return preset;
}

int CGeneralOptionsLogic::PositionForPreset(int preset) { return kPresetPositions[std::clamp(preset, 0, 6)]; }

void CGeneralOptionsLogic::Init() {
  CSettingsRecord& s = m_settings;
  autoPing = s.m_AutoPing != 0;
  if (s.m_GetListOnStartup < 1 || s.m_GetListOnStartup > 3) s.m_GetListOnStartup = 0;
  getListOnStartup = s.m_GetListOnStartup;
  askBeforeSave = ReadSettingInt("AskBeforeSave", 0) != 0;
  autoApplyFilter = s.m_autoApplyFilter != 0;
  position = std::clamp(s.m_PortAnz, 5, 61);
  PositionMoved(position);
  serverAlter = std::clamp(s.m_ServerAlter, 1, 25);
  pingDelaySeconds = std::clamp(s.m_PingDelay / 1000, 1, 120);
  beepOnEnterLeave = s.m_beepOnEnterLeave != 0;
  getwonids = s.m_getwonids != 0;
  dontGetRules = s.m_DontGetRules != 0;
  fastmode = s.m_fastmode != 0;
  dontGetPlayers = s.m_dontGetPlayers != 0;
  getPelluxWonids = s.m_getPelluxWonids != 0;
  m_shown = true;
}

void CGeneralOptionsLogic::PositionMoved(int p) {
  position = std::clamp(p, 5, 61);
  preset = PresetForPosition(position);
}

void CGeneralOptionsLogic::PresetChosen(int index) {
  if (index < 0 || index > 6 || index == preset) return;
  position = PositionForPreset(index);
  preset = index;
}

std::string CGeneralOptionsLogic::PositionText() const { return std::to_string(position - 1); }

std::string CGeneralOptionsLogic::PingDelayText() const { return std::to_string(pingDelaySeconds) + " seconds"; }

int CGeneralOptionsLogic::Apply() {
  if (!m_shown) return 1;
  CSettingsRecord& s = m_settings;
  WriteSettingInt("AskBeforeSave", askBeforeSave ? 1 : 0);
  s.m_AutoPing = autoPing ? 1 : 0;
  s.m_PingDelay = pingDelaySeconds * 1000;
  s.m_PortAnz = position > 60 ? 61 : position;
  s.m_ServerAlter = serverAlter;
  s.m_dontGetPlayers = dontGetPlayers ? 1 : 0;
  s.m_autoApplyFilter = autoApplyFilter ? 1 : 0;
  s.m_GetListOnStartup = getListOnStartup >= 0 && getListOnStartup <= 3 ? getListOnStartup : 0;
  s.m_beepOnEnterLeave = beepOnEnterLeave ? 1 : 0;
  s.m_getwonids = getwonids ? 1 : 0;
  s.m_getPelluxWonids = getPelluxWonids ? 1 : 0;
  s.m_DontGetRules = dontGetRules ? 1 : 0;
  s.m_fastmode = fastmode ? 1 : 0;
  return 1;
}

// --- Anticheats / Tools -----------------------------------------------------------

void CToolsOptionsLogic::Init() {
  CSettingsRecord& s = m_settings;
  const std::string* commands[3] = {&s.m_tool1_path, &s.m_tool2_path, &s.m_toolleaving_path};
  const int word = s.m_run_tool;
  for (int r = 0; r < 3; ++r) {
    const ToolSlotMasks m = ToolSlot(r);
    ToolRowOptions& row = rows[r];
    row.command = *commands[r];
    row.mode = std::min((word >> (3 * r)) & 7, 4);
    row.closeInstead = (word & m.closeInstead) != 0;
    row.ask = (word & m.ask) != 0;
    row.closeAfterDisconnect = (word & m.closeAfterDisconnect) != 0;
    row.closeAfterQuit = (word & m.closeAfterQuit) != 0;
    row.wait = (word & m.wait) != 0;
  }
  paths[0] = s.m_PBPath;
  paths[1] = s.m_PAPath;
  paths[2] = s.m_CDPath;
  noAnticheats = s.m_PBenable != 0;
  askBeforeStart = s.m_PBaskBeforeStart != 0;
  closeAfterPlaying = (s.m_PB_close & 1) != 0;
  closeAfterQuitting = (s.m_PB_close & 2) != 0;
  startWithOrv = (s.m_PB_close & 4) != 0;
  WaitRule();
  CloseAfterDisconnectRule();
  CloseAfterQuitRule();
  for (int r = 0; r < 3; ++r) RowRule(r);
  m_shown = true;
}

int CToolsOptionsLogic::TakeStartBrowse() {
  const int start = m_startPage;
  m_startPage = 0;
  return start >= 5 && start <= 7 ? start - 5 : -1;
}

void CToolsOptionsLogic::WaitRule() {
  for (ToolRowOptions& row : rows)
    if (row.wait) row.closeAfterDisconnect = row.closeAfterQuit = false;
}

void CToolsOptionsLogic::CloseAfterDisconnectRule() {
  for (ToolRowOptions& row : rows)
    if (row.closeAfterDisconnect) row.wait = row.closeAfterQuit = false;
}

void CToolsOptionsLogic::CloseAfterQuitRule() {
  for (ToolRowOptions& row : rows)
    if (row.closeAfterQuit) row.wait = row.closeAfterDisconnect = false;
}

void CToolsOptionsLogic::AnticheatCloseClicked(bool afterPlaying) {
  if (afterPlaying && closeAfterPlaying) closeAfterQuitting = false;
  if (!afterPlaying && closeAfterQuitting) closeAfterPlaying = false;
}

ToolRowEnabled CToolsOptionsLogic::RowRule(int r) {
  ToolRowOptions& row = rows[std::clamp(r, 0, 2)];
  ToolRowEnabled e;
  e.command = row.mode >= 1 && row.mode <= 4;
  e.closeBoxes = (row.mode == 1 || row.mode == 3 || row.mode == 4) && !row.closeInstead;
  e.closeAfterDisconnect = e.closeBoxes;
  if (row.mode == kToolAfterDisconnect) {
    row.closeAfterDisconnect = false;
    e.closeAfterDisconnect = false;
  }
  e.placeholders = row.mode == kToolBeforeConnect;
  return e;
}

std::string CToolsOptionsLogic::BrowseFilter(int which) {
  // No ".exe" on Linux: every dialog also offers all files.
  if (which == 0) return "Executable Files (*.exe)|*.exe|All Files (*)|*||";
  return "Executable Files (*.exe;*.com;*.bat)|*.exe;*.com;*.bat|All Files (*)|*||";
}

int CToolsOptionsLogic::RunToolWord() const {
  int word = 0;
  for (int r = 0; r < 3; ++r) word |= (std::clamp(rows[r].mode, 0, 7) & 7) << (3 * r);
  for (int r = 0; r < 3; ++r) {
    const ToolSlotMasks m = ToolSlot(r);
    const ToolRowOptions& row = rows[r];
    if (row.ask) word |= m.ask;
    if (row.closeInstead) word |= m.closeInstead;
    if (row.closeAfterDisconnect) word |= m.closeAfterDisconnect;
    if (row.closeAfterQuit) word |= m.closeAfterQuit;
    if (row.wait) word |= m.wait;
  }
  return word;
}

int CToolsOptionsLogic::AnticheatCloseWord() const {
  return (closeAfterPlaying ? 1 : 0) | (closeAfterQuitting ? 2 : 0) | (startWithOrv ? 4 : 0);
}

int CToolsOptionsLogic::Apply() {
  if (!m_shown) return 1;
  CSettingsRecord& s = m_settings;
  // The rule keeps "close after disconnecting" clear for an "After
  // disconnecting" row, whatever order the controls were used in.
  for (int r = 0; r < 3; ++r) RowRule(r);
  s.m_tool1_path = rows[0].command;
  s.m_tool2_path = rows[1].command;
  s.m_toolleaving_path = rows[2].command;
  s.m_run_tool = RunToolWord();
  s.m_PBPath = paths[0];
  s.m_CDPath = paths[2];
  s.m_PAPath = paths[1];
  s.m_PBaskBeforeStart = askBeforeStart ? 1 : 0;
  s.m_PBenable = noAnticheats ? 1 : 0;
  s.m_PB_close = AnticheatCloseWord();
  return 1;
}

// --- Action on game startup ------------------------------------------------------

std::string WinAmpActionItem(int index) {
  static const char* const kFixed[5] = {"Do nothing with WinAmp", "Close WinAmp", "WinAmp: Fade out&stop",
                                        "WinAmp: Stop playing", "WinAmp: Pause playing"};
  if (index < 0 || index >= kWinAmpItemCount) return {};
  if (index < 5) return kFixed[index];
  return "WinAmp: Volume - " + std::to_string((index - 4) * 10) + "%";
}

void CJoinOptionsLogic::Init() {
  viewGameOptions = m_settings.m_view_game_options != 0;
  onRunGame = SettingIndex(m_settings.m_OnRunGame, 3, -1);
  winAmpAction = SettingIndex(m_settings.m_WinAmpAction, kWinAmpItemCount, -1);
  m_shown = true;
}

int CJoinOptionsLogic::Apply() {
  if (!m_shown) return 1;
  m_settings.m_OnRunGame = onRunGame;
  m_settings.m_view_game_options = viewGameOptions ? 1 : 0;
  m_settings.m_WinAmpAction = winAmpAction;
  return 1;
}
