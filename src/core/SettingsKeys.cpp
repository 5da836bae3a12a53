#include "core/SettingsKeys.h"

#include <string_view>
#include <type_traits>

#include "core/SettingsRecord.h"

namespace {

template <auto M>
void* MemberOf(CSettingsRecord& r) {
  auto& m = r.*M;
  if constexpr (std::is_array_v<std::remove_reference_t<decltype(m)>>)
    return &m[0];
  else
    return &m;
}

template <auto M>
using MemberType = std::remove_reference_t<decltype(std::declval<CSettingsRecord&>().*M)>;

template <auto M>
constexpr SettingKey IntKey(const char* name, int def, int flags = 0) {
  static_assert(std::is_same_v<MemberType<M>, int>);
  return {name, SettingKind::Int, 0, flags, def, nullptr, nullptr, &MemberOf<M>};
}

template <auto M>
constexpr SettingKey TextKey(const char* name, int buffer, const char* def, int flags = 0,
                             SettingKind kind = SettingKind::Text) {
  static_assert(std::is_same_v<MemberType<M>, std::string>);
  return {name, kind, buffer, flags, 0, def, nullptr, &MemberOf<M>};
}

template <auto M>
constexpr SettingKey ListKey(const char* name, int count, int flags = 0) {
  static_assert(std::is_array_v<MemberType<M>> && std::is_same_v<std::remove_extent_t<MemberType<M>>, std::string>);
  return {name, SettingKind::List, count, flags, 0, "", nullptr, &MemberOf<M>};
}

template <auto M>
constexpr SettingKey NumbersKey(const char* name, int count, const int* def) {
  static_assert(std::is_array_v<MemberType<M>> && std::is_same_v<std::remove_extent_t<MemberType<M>>, int>);
  static_assert(std::extent_v<MemberType<M>> >= kColumnSlots);
  return {name, SettingKind::Numbers, count, 0, 0, nullptr, def, &MemberOf<M>};
}

// One text element of a string array (the partners' addresses and captions).
template <auto M, size_t I>
void* ElementOf(CSettingsRecord& r) {
  return &(r.*M)[I];
}

template <auto M, size_t I>
constexpr SettingKey TextElementKey(const char* name, int flags) {
  return {name, SettingKind::Text, 0, flags, 0, "", nullptr, &ElementOf<M, I>};
}

#define PARTNER_KEYS(i, n)                                                                                   \
  TextElementKey<&CSettingsRecord::m_partnerUrl, i>("Partner" n "URL", kKeyWhole | kKeySkipEmpty),       \
      TextElementKey<&CSettingsRecord::m_partnerName, i>("Partner" n "Name", kKeyWhole | kKeySkipEmpty)

#define INT_KEY(k, ...) IntKey<&CSettingsRecord::m_##k>(#k, __VA_ARGS__)
#define TEXT_KEY(k, ...) TextKey<&CSettingsRecord::m_##k>(#k, __VA_ARGS__)
#define IRC_TEXT_KEY(k, def) TextKey<&CSettingsRecord::m_##k>(#k, 500, def, 0, SettingKind::EscapedText)
#define MSG_TEXT_KEY(k, def) TextKey<&CSettingsRecord::m_##k>(#k, 450, def, 0, SettingKind::EscapedText)
#define LIST_KEY(k, ...) ListKey<&CSettingsRecord::m_##k>(#k, __VA_ARGS__)
#define NUMBERS_KEY(k, ...) NumbersKey<&CSettingsRecord::m_##k>(#k, __VA_ARGS__)

const int kServerListColumns[] = {20, 21, -80, 300, 100, 30, 30, 30, 50, 114, 100, 100};
const int kPlayerListColumns[] = {120, 40, 60, 45, 100, 60, -100, 50, -80, -40};
const int kRulesListColumns[] = {100, 60, 0, 0, 0, 0, 0, 0, 0, 0};
const int kRconPlayerColumns[] = {140, 45, 60, 100, 100, 40, 45, 45, 40, 50, 50, -30, -100, 0, 0};

#define GAME_ON "%GAME on <BOLD>%NAME<BOLD> (%IPPORT)"
#define WITH_ORV " with <BOLD>#ORV<BOLD>"
#define CREDIT "-- sent by ORV, the Half-Life server browser"
#define PLAYING "I'm playing %GAME on %NAME \r\n(Address: %IPPORT"

// The messenger texts hold real line breaks; they are stored escaped like the
// IRC texts, so the file keeps one line per key.
const SettingKey kKeys[] = {
    // Server browsing and master server
    INT_KEY(AutoPing, 1),
    INT_KEY(PingDelay, 1000),
    INT_KEY(GetListOnStartup, 0),
    INT_KEY(PortAnz, 20),
    INT_KEY(fastmode, 0),
    INT_KEY(DontGetRules, 0),
    INT_KEY(dontGetPlayers, 1),
    INT_KEY(beepOnEnterLeave, 0),
    INT_KEY(TimeoutAll, 1000),
    INT_KEY(TimeoutSingle, 2000),
    INT_KEY(TimeoutListfetch, 700),
    INT_KEY(TimeoutRcon, 4000),
    INT_KEY(LimitListFetch, 0),
    INT_KEY(LimitListFetchCount, 2000),
    INT_KEY(MasterSel, 0),
    INT_KEY(MasterManual, 0),
    TEXT_KEY(MasterIP, 150, "", kKeyDynamic),
    INT_KEY(MasterPort, 27010),
    TEXT_KEY(ORV_MasterS_IP, 500, "", kKeyNoSave),
    INT_KEY(ORV_MasterS_Port, 28125, kKeyNoSave),
    LIST_KEY(LastFiles, 5),
    INT_KEY(SLlastSortColumn, 3),
    INT_KEY(autoApplyFilter, 1),
    TEXT_KEY(f_maps, 150, ""),
    INT_KEY(f_game, -1),
    INT_KEY(getwonids, 0),
    INT_KEY(getPelluxWonids, 1),
    // LAN search
    INT_KEY(Lan_Flags, 55),
    INT_KEY(Lan_HL_mPortFrom, 27005),
    INT_KEY(Lan_HL_mPortTo, 27115),
    INT_KEY(Lan_manual, 0),
    INT_KEY(Lan_enable, 0),
    // Main window layout
    INT_KEY(view, 156),
    INT_KEY(WindowPos_x, -1),
    INT_KEY(WindowPos_y, -1),
    INT_KEY(WindowPos_cx, -1),
    INT_KEY(WindowPos_cy, -1),
    INT_KEY(isWindowMaximized, -1),
    INT_KEY(cx_server, 300),
    INT_KEY(cx_player, 150),
    INT_KEY(cx_rcon, -1),
    INT_KEY(buddy_cx, 150),
    INT_KEY(buddy_cy, 300),
    NUMBERS_KEY(ServerListColumns2, 12, kServerListColumns),
    NUMBERS_KEY(PlayerListColums1, 10, kPlayerListColumns),
    NUMBERS_KEY(RulesListColums, 10, kRulesListColumns),
    NUMBERS_KEY(PlayerListColumsRcon1, 15, kRconPlayerColumns),
    INT_KEY(ServerAlter, 3),
    INT_KEY(adtimer, 0, kKeyNoLoad),
    // The maker's web addresses and the partners' captions: empty by default,
    // which turns the version check, the banner and the links off.
    TextKey<&CSettingsRecord::m_versionCheckUrl>("VersionCheckURL", 0, "", kKeyWhole | kKeySkipEmpty),
    TextKey<&CSettingsRecord::m_bannerAddress>("BannerURL", 0, "", kKeyWhole | kKeySkipEmpty),
    TextKey<&CSettingsRecord::m_blacklistHost>("BlacklistHost", 0, "", kKeyWhole | kKeySkipEmpty),
    TextKey<&CSettingsRecord::m_helpUrl>("HelpURL", 0, "", kKeyWhole | kKeySkipEmpty),
    TextKey<&CSettingsRecord::m_websiteUrl>("WebsiteURL", 0, "", kKeyWhole | kKeySkipEmpty),
    TextKey<&CSettingsRecord::m_forumUrl>("ForumURL", 0, "", kKeyWhole | kKeySkipEmpty),
    PARTNER_KEYS(0, "1"), PARTNER_KEYS(1, "2"), PARTNER_KEYS(2, "3"),
    PARTNER_KEYS(3, "4"), PARTNER_KEYS(4, "5"), PARTNER_KEYS(5, "6"),
    INT_KEY(PB_close, 0),
    // Game launch and game parameters
    INT_KEY(gParaWin, 0),
    TEXT_KEY(gParaWidth, 150, "800"),
    INT_KEY(gParaConsole, 1),
    INT_KEY(gParaNummericPing, 0),
    INT_KEY(gParaZone, 1),
    INT_KEY(gParaSave, 0),
    INT_KEY(gParaNoJoy, 0),
    INT_KEY(gParaNoIpx, 1),
    TEXT_KEY(gParaOthers, 150, ""),
    INT_KEY(gParaRunPriority, 0),
    INT_KEY(rcon_setPass, 1),
    INT_KEY(rcon_setIP, 1),
    INT_KEY(rcon_setPort, 1),
    INT_KEY(clientport_enable, 2),
    INT_KEY(clientport, 27006),
    INT_KEY(OnRunGame, 0),
    INT_KEY(view_game_options, 1),
    LIST_KEY(changenames, 10),
    TEXT_KEY(lastChangeName, 150, ""),
    INT_KEY(changeName_enable, 0, kKeyNoLoad),
    // Anticheat and tools
    INT_KEY(PBenable, 0),
    INT_KEY(PBaskBeforeStart, 1),
    TEXT_KEY(PBPath, 150, ""),
    TEXT_KEY(CDPath, 150, ""),
    TEXT_KEY(PAPath, 150, ""),
    // The peers' web pages behind the options' links: empty by default, which
    // shows the link as plain text.
    TextKey<&CSettingsRecord::m_PBWebAddress>("PBWebAddress", 0, "", kKeyWhole | kKeySkipEmpty),
    TextKey<&CSettingsRecord::m_PAWebAddress>("PAWebAddress", 0, "", kKeyWhole | kKeySkipEmpty),
    TextKey<&CSettingsRecord::m_CDWebAddress>("CDWebAddress", 0, "", kKeyWhole | kKeySkipEmpty),
    TextKey<&CSettingsRecord::m_logPluginWebAddress>("LogPluginWebAddress", 0, "", kKeyWhole | kKeySkipEmpty),
    TextKey<&CSettingsRecord::m_blacklistRegisterUrl>("BlacklistRegisterURL", 0, "", kKeyWhole | kKeySkipEmpty),
    INT_KEY(run_tool, 0),
    TEXT_KEY(tool1_path, 300, ""),
    TEXT_KEY(tool2_path, 300, ""),
    TEXT_KEY(toolleaving_path, 300, ""),
    // Remote administration
    INT_KEY(rcon_flags, 0),
    INT_KEY(rcon_savepass, 1),
    TEXT_KEY(rcon_LogIP, 150, "", kKeyDynamic),
    INT_KEY(rcon_LogPort, 7130),
    INT_KEY(rcon_log_checksource, 1),
    INT_KEY(rcon_savelogs, 0),
    TEXT_KEY(rcon_savelogsFilename, 150, "\\rcon_log.txt"),
    INT_KEY(rcon_usestat, 0, kKeyNoSave),
    INT_KEY(rcon_p_autoupdatedelay, 4),
    INT_KEY(rcon_p_kickAndBann, 1),
    TEXT_KEY(rcon_p_bannTime, 150, "0"),
    TEXT_KEY(DefaultJoinPassword, 64, ""),
    TEXT_KEY(rcon_b_bannTime, 150, "0"),
    INT_KEY(rcon_m_KickAll, 0),
    INT_KEY(rcon_m_shortnames, 1),
    INT_KEY(rcon_autodetectAcmds, 1),
    INT_KEY(rcon_a_csaycolor, 2),
    INT_KEY(rcon_a_tsaycolor, 3),
    TEXT_KEY(rcon_a_ID, 150, "ADMIN"),
    INT_KEY(rcon_a_identify, 1),
    INT_KEY(rcon_limitLines, 500),
    INT_KEY(rcon_autoSort, 0),
    INT_KEY(rcon_allwaysOnTop, 1),
    LIST_KEY(rcon_cmds, 50),
    LIST_KEY(rcon_logcmds, 50),
    LIST_KEY(rcon_Acmd, 20),
    LIST_KEY(rcon_Asay, 20),
    LIST_KEY(rcon_Acsay, 20),
    LIST_KEY(rcon_Atsay, 20),
    LIST_KEY(rcon_Avsay, 20),
    LIST_KEY(rcon_Achat, 20),
    TEXT_KEY(rcon_messagesGuard, 4095,
             "1\"\\\"admin\"\\\"Exclamation\"\\\"say yes\"\\\"1\"\\\"cheater\"\\\"Default\"\\\"say who?\"\\\""
             "1\"\\\"kick\"\\\"Default\"\\\"\"\\\"1\"\\\"tk\"\\\"Default\"\\\"       ",
             kKeyWhole),
    // IRC and instant messengers
    INT_KEY(IRC_flags, 24560),
    INT_KEY(IRC_skript_logtype, 2),
    TEXT_KEY(IRC_script_changenick, 500, ""),
    TEXT_KEY(IRC_channel_whitelist, 500, "#mychannel1,#mychannel,"),
    TEXT_KEY(IRC_channel_blacklist, 500, "#help,#orv,"),
    INT_KEY(IRC_whitelist_enable, 0),
    IRC_TEXT_KEY(IRC_beforeMsg0, "/ame is playing " GAME_ON WITH_ORV),
    IRC_TEXT_KEY(IRC_beforeMsg1, "/ame is playing " GAME_ON " (Password required!)" WITH_ORV),
    IRC_TEXT_KEY(IRC_beforeMsg2, "/ame is playing " GAME_ON " (Password: %PASSWORD)" WITH_ORV),
    IRC_TEXT_KEY(IRC_awayMsg0, "Playing " GAME_ON WITH_ORV),
    IRC_TEXT_KEY(IRC_awayMsg1, "Playing " GAME_ON " (Password required!)" WITH_ORV),
    IRC_TEXT_KEY(IRC_awayMsg2, "Playing " GAME_ON " (Password: %PASSWORD)" WITH_ORV),
    IRC_TEXT_KEY(IRC_afterMsg0, "/ame returned from playing " GAME_ON WITH_ORV),
    IRC_TEXT_KEY(IRC_afterMsg1, "/ame returned from playing " GAME_ON " (Password required!)" WITH_ORV),
    IRC_TEXT_KEY(IRC_afterMsg2, "/ame returned from playing " GAME_ON " (Password: %PASSWORD)" WITH_ORV),
    INT_KEY(IM_invisible, 0),
    INT_KEY(ICQ_Enable, 1),
    INT_KEY(ICQ_Status, 5),
    INT_KEY(ICQ_Status2, 0),
    INT_KEY(ICQ_set_message, 1),
    MSG_TEXT_KEY(ICQ_MessagePublic, PLAYING ")\r\n" CREDIT),
    MSG_TEXT_KEY(ICQ_MessagePW, PLAYING ", server is password portected)\r\n" CREDIT),
    MSG_TEXT_KEY(ICQ_MessagePublicPW, PLAYING ", password: \"%PASSWORD\")\r\n" CREDIT),
    INT_KEY(ICQ_minimize, 1),
    INT_KEY(ICQ_Yahoo_state, 2),
    INT_KEY(ICQ_Yahoo_stateBack, 0),
    INT_KEY(ICQ_MSNStatus, 1),
    INT_KEY(WinAmpAction, 0),
    // In-game control
    INT_KEY(HL_enable_ingame1, 0),
    INT_KEY(HL_ingame_key2, 11),
    INT_KEY(HL_ingame_viewtime, 3),
    INT_KEY(HL_ingame_wonid_grp, 6),
    INT_KEY(HL_ingame_flags2, 3),
    TEXT_KEY(PV_looigu_kucp, 500, ""),
    TEXT_KEY(XC_zvqgci_xx, 500, ""),
    TEXT_KEY(HL_ingame_say, 500, "say"),
    // Buddies (their lists have their own loader and saver)
    INT_KEY(buddyt_flags, 0),
    // Other
    TEXT_KEY(Logs_LastParseDir, 500, ""),
    // Searches are written last
    LIST_KEY(SearchNames, 10, kKeyLast),
    LIST_KEY(SearchIPs, 10, kKeyLast),
    INT_KEY(SearchName, 1, kKeyLast),
    INT_KEY(SearchCase, 0, kKeyLast),
};

}  // namespace

std::span<const SettingKey> SettingsKeyTable() { return kKeys; }

const SettingKey* FindSettingKey(const std::string& name) {
  for (const SettingKey& k : kKeys)
    if (name == k.name) return &k;
  return nullptr;
}
