#pragma once
// The "General Options", "Anticheats / Tools" and "Action on game startup"
// pages without their controls: what they show, their rules, what OK stores.
// Each page reads the settings when it is first shown; OK on a page never
// shown stores nothing.
#include <string>

class CSettingsRecord;

// --- General Options ------------------------------------------------------------

inline constexpr const char* kLineSpeedPresets[7] = {"56k (Modem)", "64k (ISDN)", "128k (ISDN)", "DSL / CABLE",
                                                     "T1",          "T3 / LAN",   "incredibly"};

class CGeneralOptionsLogic {
 public:
  explicit CGeneralOptionsLogic(CSettingsRecord& settings) : m_settings(settings) {}

  // Reads the record and "AskBeforeSave" of orv.ini; a "GetListOnStartup"
  // outside 1..3 becomes 0 in the record at once.
  void Init();
  bool Shown() const { return m_shown; }
  // 1 when never shown; else stores and returns 1.
  int Apply();

  // Preset index of a "Simultanous Pings" position.
  static int PresetForPosition(int position);
  static int PositionForPreset(int preset);

  // The track bar moved: the preset list follows.
  void PositionMoved(int position);
  // A preset was chosen: the track bar moves, unless it is the one shown.
  void PresetChosen(int preset);
  std::string PositionText() const;   // the position minus 1
  std::string PingDelayText() const;  // "%u seconds"
  bool PingDelayEnabled() const { return autoPing; }

  int serverAlter = 3;      // 1..25
  bool autoPing = false;
  int pingDelaySeconds = 1;  // 1..120
  bool getwonids = false, getPelluxWonids = false, autoApplyFilter = false, beepOnEnterLeave = false;
  bool askBeforeSave = false;
  int position = 20;  // "PortAnz", 5..61
  int preset = -1;
  bool fastmode = false, dontGetRules = false, dontGetPlayers = false;
  int getListOnStartup = 0;  // the checked radio button

 private:
  CSettingsRecord& m_settings;
  bool m_shown = false;
};

// --- Anticheats / Tools -----------------------------------------------------------

inline constexpr const char* kToolRunModes[5] = {"Do not run this tool", "While starting ORV", "While quiting ORV",
                                                 "Before connecting", "After disconnecting"};
inline constexpr const char* kAnticheatNames[3] = {"PunkBuster", "Paladin", "Cheating Death"};

struct ToolRowOptions {
  int mode = 0;  // ToolRunMode 0..4
  std::string command;
  bool ask = false, closeInstead = false, closeAfterDisconnect = false, closeAfterQuit = false, wait = false;
};

struct ToolRowEnabled {
  bool command = false;  // the edit, its "Browse", "Ask" and "Close instead"
  bool closeBoxes = false;  // "close after disconnecting", "after quiting", "wait"
  bool closeAfterDisconnect = false;
  bool placeholders = false;  // the "..." button
};

class CToolsOptionsLogic {
 public:
  // `startPage`: the options window's; 5, 6, 7 ask for a browse dialog once.
  CToolsOptionsLogic(CSettingsRecord& settings, int startPage) : m_settings(settings), m_startPage(startPage) {}

  void Init();
  bool Shown() const { return m_shown; }
  int Apply();

  // Index into kAnticheatNames of the browse dialog the start page asks for,
  // -1 for none; asks only once.
  int TakeStartBrowse();

  // Exclusion rules: each runs over all three rows.
  void WaitRule();
  void CloseAfterDisconnectRule();
  void CloseAfterQuitRule();
  // "Close Anticheats after playing" (true) or "after quitting" (false) was
  // clicked: checking one clears the other.
  void AnticheatCloseClicked(bool afterPlaying);
  // Row enabling rule; mode 4 also clears "close after disconnecting".
  ToolRowEnabled RowRule(int row);
  bool AnticheatControlsEnabled() const { return !noAnticheats; }

  // Browse filter for an anticheat (0..2) or a tool (3).
  static std::string BrowseFilter(int which);

  // "run_tool" and "PB_close" as the page would store them.
  int RunToolWord() const;
  int AnticheatCloseWord() const;

  bool noAnticheats = false, askBeforeStart = false;
  bool startWithOrv = false, closeAfterPlaying = false, closeAfterQuitting = false;
  std::string paths[3];  // PunkBuster, Paladin, Cheating Death
  ToolRowOptions rows[3];

 private:
  CSettingsRecord& m_settings;
  int m_startPage;
  bool m_shown = false;
};

// --- Action on game startup ------------------------------------------------------

inline constexpr const char* kOnRunGameItems[3] = {"Do nothing with ORV", "Minimize ORV", "Quit ORV"};
// The WinAmp actions, list index = "WinAmpAction".
inline constexpr int kWinAmpItemCount = 14;
std::string WinAmpActionItem(int index);

class CJoinOptionsLogic {
 public:
  explicit CJoinOptionsLogic(CSettingsRecord& settings) : m_settings(settings) {}
  void Init();
  bool Shown() const { return m_shown; }
  int Apply();

  int onRunGame = 0;  // -1: nothing selected
  int winAmpAction = 0;
  bool viewGameOptions = false;

 private:
  CSettingsRecord& m_settings;
  bool m_shown = false;
};
