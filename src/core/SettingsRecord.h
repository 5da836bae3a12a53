#pragma once
// CSettingsRecord: the one in-memory copy of every option of orv. Built with
// the built-in defaults, filled from "orv.ini" by Load, written back by Save.
// Members bound to a key of section "orv" are named m_<key>; the key table in
// SettingsKeys.cpp binds them and drives load, save and the defaults.
#include <cstdint>
#include <string>
#include <vector>

#include "core/IniStore.h"
#include "core/ModTable.h"
#include "platform/AtomicFile.h"

class Prompt;
class Resolver;
struct GuardRule;  // the Server Guard's rule list

inline constexpr int kUserModSlots = 31;  // "gamename%02i" 00..30 = mod table entries 69..99
inline constexpr int kMapHistorySize = 100;
inline constexpr int kColumnSlots = 20;
inline constexpr int kPortAnzMin = 4;
inline constexpr int kPortAnzMax = 61;

// `value` when it can index a table of `size` entries, else `fallback`. Loaded
// settings are not limited on load; whoever indexes with one checks it here.
inline int SettingIndex(int value, int size, int fallback) { return value >= 0 && value < size ? value : fallback; }

class CSettingsRecord {
 public:
  // Builds the record with every default. `resolver` gives this computer's
  // address for "rcon_LogIP" (null: the system's).
  explicit CSettingsRecord(Resolver* resolver = nullptr);
  virtual ~CSettingsRecord();
  CSettingsRecord(const CSettingsRecord&) = delete;
  CSettingsRecord& operator=(const CSettingsRecord&) = delete;

  // A settings file that exists but cannot be read keeps the defaults, and
  // every later save is refused so the file stays as it is: the user is told
  // once, through `prompt` when one is given. Returns the read error (empty
  // when the file was read or is missing).
  std::string Load(Prompt* prompt = nullptr);
  // One disk write for the whole record; the result tells whether it reached the disk.
  SaveResult Save();

  // Game and mod tables (SettingsRecordMods.cpp, SettingsRecordGames.cpp;
  // SelectMasterServer lives with the game-definition table).
  void SelectMasterServer(std::string& address, int& port);
  int FindModLaunchEntry(const std::string& mod, std::string& path, std::string& dir) const;
  int AddMod(const std::string& dir, const std::string& description);
  int FindMod(const std::string& dir) const;

  // 1. Messenger and IRC script
  int m_IM_invisible = 0;
  int m_IRC_skript_logtype = 2;
  std::string m_IRC_channel_whitelist;
  std::string m_IRC_script_changenick;
  std::string m_IRC_channel_blacklist;
  int m_IRC_whitelist_enable = 0;
  // 2. Default of "IRC_Skript_triggerresponse" (the IRC parts read and write that key).
  std::string m_ircTriggerResponseDefault;
  // 3. In-game control
  int m_HL_enable_ingame1 = 0;
  int m_HL_ingame_key2 = 11;
  int m_HL_ingame_viewtime = 3;
  int m_HL_ingame_wonid_grp = 6;
  int m_HL_ingame_flags2 = 3;
  std::string m_PV_looigu_kucp;
  std::string m_XC_zvqgci_xx;
  std::string m_HL_ingame_say;
  // 4.
  int m_rcon_log_checksource = 1;
  int m_ICQ_Yahoo_state = 2;
  int m_ICQ_Yahoo_stateBack = 0;
  int m_buddyt_flags = 0;
  int m_messengerWork = 0;  // messenger work word (not stored)
  int m_ICQ_MSNStatus = 1;
  std::vector<uint32_t> m_messengerArray;  // not stored
  // 5.
  int m_SLlastSortColumn = 3;
  int m_WinAmpAction = 0;
  int m_joinWinAmpAction = 0;  // the WinAmp action of the current join (not stored)
  std::string m_Logs_LastParseDir;
  int64_t m_lanScanStarted = 0;  // time stamp of the running LAN scan, 0 = none (not stored)
  // 6. LAN search
  int m_Lan_Flags = 55;
  int m_Lan_HL_mPortFrom = 27005;
  int m_Lan_HL_mPortTo = 27115;
  int m_Lan_manual = 0;
  int m_Lan_enable = 0;
  // 7. The maker's UDP service (never written; empty = off)
  int m_ORV_MasterS_Port = 28125;
  std::string m_ORV_MasterS_IP;
  // 8.
  int m_buddy_cx = 150;
  int m_buddy_cy = 300;
  int m_ICQ_minimize = 1;
  // The "BuddyData%02i" values joined, each followed by quote, backslash, quote.
  std::string m_buddyText;
  int m_dontGetPlayers = 1;
  int m_cx_rcon = -1;
  int m_cx_server = 300;
  int m_cx_player = 150;
  int m_isWindowMaximized = -1;
  int m_windowWork = 0;  // not stored
  // 9. Server Guard
  GuardRule* m_guardRules = nullptr;
  std::string m_rcon_messagesGuard;
  // 10.
  int m_rcon_autoSort = 0;
  int m_rcon_limitLines = 500;
  int m_rcon_allwaysOnTop = 1;
  // 11. Mod launch entries ("G_Dir%02i", "G_Path%02i", "G_Mod%02i")
  ModLaunchEntry m_modLaunch[kModLaunchSlots];
  int m_modLaunchCount = 0;
  // 12. Column widths (negative = hidden); the built-in copies are taken before loading.
  int m_defServerListColumns[kColumnSlots] = {};
  int m_ServerListColumns2[kColumnSlots] = {};
  int m_defPlayerListColumsRcon[kColumnSlots] = {};
  int m_PlayerListColumsRcon1[kColumnSlots] = {};
  int m_defRulesListColums[kColumnSlots] = {};
  int m_RulesListColums[kColumnSlots] = {};
  int m_defPlayerListColums[kColumnSlots] = {};
  int m_PlayerListColums1[kColumnSlots] = {};
  // 13.
  int m_ServerAlter = 3;
  int m_rcon_flags = 0;
  int m_IRC_flags = 24560;
  std::string m_IRC_afterMsg0, m_IRC_afterMsg1, m_IRC_afterMsg2;
  std::string m_IRC_beforeMsg0, m_IRC_beforeMsg1, m_IRC_beforeMsg2;
  std::string m_IRC_awayMsg0, m_IRC_awayMsg1, m_IRC_awayMsg2;
  int m_run_tool = 0;
  std::string m_tool1_path, m_tool2_path, m_toolleaving_path;
  int m_PB_close = 0;
  int m_adtimer = 0;
  std::string m_bannerAddress;  // page of the banner view (empty = off)
  std::string m_blacklistHost;  // host of the online cheater lookup (empty = off)
  // The maker's web addresses: empty means off (no check, no link).
  std::string m_versionCheckUrl;  // "%s" takes the version ("V0_40")
  std::string m_helpUrl, m_websiteUrl, m_forumUrl;
  std::string m_partnerUrl[6];
  std::string m_partnerName[6];
  int m_clientport_enable = 2;
  int m_clientport = 27006;
  int m_view = 156;
  int m_rcon_usestat = 0;
  int m_getwonids = 0;
  int m_getPelluxWonids = 1;
  // 14. Name changing
  std::string m_changenames[10];
  std::string m_lastChangeName;
  // 15. Filter state written by the server manager
  int m_vacFilter = 2;
  int m_friendlyFireFilter = 2;
  // 16.
  int m_LimitListFetchCount = 2000;
  int m_LimitListFetch = 0;
  int m_beepOnEnterLeave = 0;
  int m_view_game_options = 1;
  int m_WindowPos_y = -1, m_WindowPos_x = -1, m_WindowPos_cy = -1, m_WindowPos_cx = -1;
  int m_tickWork = 0;          // set and tested by the main tick (not stored)
  int m_restoreLogState = 1;   // restore the server's log settings on disconnecting (not stored)
  int m_changeName_enable = 0;
  int m_lastLogPage = 0;       // not stored
  int m_lastRconPage = 0;      // not stored
  int m_rcon_p_autoupdatedelay = 4;
  int m_rcon_m_KickAll = 0;
  std::string m_rcon_savelogsFilename;
  int m_rcon_savelogs = 0;
  // 17. + 26. The mod table: 69 built-in entries, then the user's mods
  ModTable m_modTable;
  // 18. AdminMod page
  int m_rcon_autodetectAcmds = 1;
  int m_rcon_a_csaycolor = 2;
  int m_rcon_a_tsaycolor = 3;
  std::string m_rcon_a_ID;
  int m_rcon_a_identify = 1;
  std::string m_rcon_b_bannTime;
  std::string m_rcon_p_bannTime;
  int m_rcon_p_kickAndBann = 1;
  // Join password "Set PW && Kick && Connect" gives a server without one
  // (made once, at random, when empty).
  std::string m_DefaultJoinPassword;
  int m_rcon_m_shortnames = 1;
  // 19.
  int m_fastmode = 0;
  int m_DontGetRules = 0;
  int m_maxPingFilter = 0;  // ms (not stored)
  int m_autoApplyFilter = 1;
  int m_PBaskBeforeStart = 1;
  int m_PBenable = 0;
  // 20. Game parameters
  int m_gParaWin = 0;
  int m_gParaNummericPing = 0;
  int m_gParaZone = 1;
  int m_gParaSave = 0;
  int m_gParaConsole = 1;
  int m_gParaNoJoy = 0;
  int m_gParaNoIpx = 1;
  int m_gParaRunPriority = 0;
  std::string m_gParaWidth;
  std::string m_gParaOthers;
  // 21. The install folder ("ORV_SETUP.INI", else the data folder)
  std::string m_installFolder;
  // 22. Filter fields (filled by the server manager)
  int m_filterServerType = 0;
  std::string m_f_maps;
  int m_filterPing = 0;
  int m_filterAnticheat = 0;
  int m_filterPassword = 0;
  int m_filterFreeSlots = 0;
  int m_filterMinPlayers = 0;
  int m_f_game = -1;
  int m_filterFavouritesOnly = 0;
  int m_filterFavouritesAlways = 0;
  int m_rcon_savepass = 1;
  int m_filterOs = 0;
  // 23. Rcon histories
  std::string m_rcon_cmds[50];
  std::string m_rcon_logcmds[50];
  std::string m_rcon_Acmd[20];
  std::string m_rcon_Asay[20];
  std::string m_rcon_Acsay[20];
  std::string m_rcon_Atsay[20];
  std::string m_rcon_Avsay[20];
  std::string m_rcon_Achat[20];
  // 24.
  std::string m_rcon_LogIP;
  int m_rcon_LogPort = 7130;
  int m_rcon_setPass = 1;
  int m_rcon_setIP = 1;
  int m_rcon_setPort = 1;
  // 25. Messenger
  int m_ICQ_Enable = 1;
  int m_ICQ_Status = 5;
  int m_ICQ_Status2 = 0;
  int m_messengerState = -1;  // not stored
  int m_ICQ_set_message = 1;
  std::string m_ICQ_MessagePublic;
  std::string m_ICQ_MessagePW;
  std::string m_ICQ_MessagePublicPW;
  int m_messengerWork1 = 0, m_messengerWork2 = 0, m_messengerWork3 = 0;  // not stored
  int m_OnRunGame = 0;
  // 27. Map history: element 0 is the map filter's current text (not stored),
  // 1..99 are "mapname01".."mapname99".
  std::string m_mapHistory[kMapHistorySize];
  // 28. Searches
  std::string m_SearchIPs[10];
  std::string m_SearchNames[10];
  int m_SearchName = 1;
  int m_SearchCase = 0;
  // 29. Anticheat paths
  std::string m_PBPath, m_CDPath, m_PAPath;
  // Web pages of the anticheat makers, shown in the launch's messages and the
  // options' links (empty = left out, the link is plain text).
  std::string m_PBWebAddress, m_PAWebAddress, m_CDWebAddress;
  // The log plug-in's page and the blacklist service's registration page
  // (options' links; empty = plain text).
  std::string m_logPluginWebAddress, m_blacklistRegisterUrl;
  // 30. Server browsing
  int m_AutoPing = 1;
  int m_savedAutoPing = 0;  // "AutoPing" kept during a wait for a free slot (not stored)
  int m_GetListOnStartup = 0;
  int m_PingDelay = 1000;
  int m_savedPingDelay = 0;  // "PingDelay" kept the same way (not stored)
  int m_PortAnz = 20;
  std::string m_MasterIP;
  int m_MasterPort = 27010;
  int m_MasterSel = 0;
  int m_MasterManual = 0;
  int m_TimeoutAll = 1000;
  int m_TimeoutSingle = 2000;
  int m_TimeoutListfetch = 700;
  int m_TimeoutTick = 1500;  // read by the main tick (not stored)
  int m_TimeoutRcon = 4000;
  // 31. Recent server-list files, most recent first
  std::string m_LastFiles[5];
  // 32. Folder of the running game's configuration files (not stored)
  std::string m_ingameFolder;

  // Further runtime state of the messenger and the log replay (not stored).
  int m_savedMsnStatus = 0;
  std::string m_savedAwayMessage;  // up to 499 characters
  int m_logReplayRunning = 0;

  // Buddy persistence: the tracker groups (id, group pairs) and the display
  // order are appended to these on load; the buddy list may point them at its
  // own program-wide arrays. m_buddyData holds the loaded "BuddyData%02i" values.
  std::vector<uint32_t> m_ownTrackerGroups, m_ownBuddyOrder;
  std::vector<uint32_t>* m_buddyTrackerGroups = &m_ownTrackerGroups;
  std::vector<uint32_t>* m_buddyListOrder = &m_ownBuddyOrder;
  std::vector<std::string> m_buddyData;
  // The buddy list sets this so Save writes its current nickname buddies
  // (serialised) and updates the tracker groups; unset, the loaded values are
  // written back unchanged.
  std::vector<std::string> (*m_collectBuddies)(CSettingsRecord& record) = nullptr;

 private:
  void ApplyDefaults();
  void SeedLeagueVisibility();
  void ReadInstallFolder();
  void LoadGameTables();
  void SaveGameTables();
  std::string DefaultMasterAddress() const;
  std::string RetiredMasterAddress() const;
  void LoadBuddies(IniStore& ini);
  void SaveBuddies(IniStore& ini);
  void LoadGuardRules(IniStore& ini);
  void FreeGuardList();
  void LoadModLaunchEntries(IniStore& ini);
  void SaveModLaunchEntries(IniStore& ini);
  void LoadUserMods(IniStore& ini);
  void SaveUserMods(IniStore& ini);
  void LoadMapHistory(IniStore& ini);
  void SaveMapHistory(IniStore& ini);

  Resolver* m_resolver;
};

// The program-wide record, set by the main window's set-up.
extern CSettingsRecord* g_settings;
