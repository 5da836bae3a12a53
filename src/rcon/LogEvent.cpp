#include "rcon/LogEvent.h"

namespace {
constexpr LogSkinKey kSkinKeys[] = {
    {"Kills", 2},
    {"TeamKills", 3},
    {"Chat", 6},
    {"Connection", 13},
    {"Disconnection", 14},
    {"EnterGame", 15},
    {"TeamSelection", 16},
    {"Suicide", 17},
    {"TeamChat", 21},
    {"ChangeName", 22},
    {"MapLoad", 23},
    {"MapStart", 24},
    {"RoleSelection", 26},
    {"CS_RestartRound", 27},
    {"CS_RoundStart", 28},
    {"CS_RoundStart_VIP", 29},
    {"CS_RoundStart_Bomb", 30},
    {"CS_Bomb_Plant", 31},
    {"CS_Bomb_Drop", 32},
    {"CS_Bomb_Get", 33},
    {"CS_VIPEscape", 34},
    {"CS_BombDefuse_BeginWithKit", 35},
    {"CS_BombDefuse_BeginWithoutKit", 36},
    {"CS_BombDefuse_Finish", 37},
    {"CS_RoundEnd", 38},
    {"CS_RoundEnd_TWin", 39},
    {"CS_RoundEnd_TWinBomb", 40},
    {"CS_RoundEnd_CTWin", 41},
    {"CS_RoundEnd_CTWinDefuse", 42},
    {"CS_RoundEnd_Score", 43},
    {"CS_Score", 44},
    {"Suicide2", 45},
    {"FLF_CapturePoint_Start", 46},
    {"FLF_CapturePoint_Stop", 47},
    {"FLF_CapturePoint_End", 48},
    {"FLF_KillsWorld", 49},
    {"FLF_RoundWin_Rebels", 50},
    {"FLF_RoundWin_Commandos", 51},
    {"FLF_RoundWin_AllCaptured", 52},
    {"FLF_RoundWin_NotAllCaptured", 53},
    {"DoD_Score", 54},
    {"TFC_Sentry_BuiltLevel1", 55},
    {"TFC_Sentry_UpgradeLevel2", 56},
    {"TFC_Sentry_UpgradeLevel3", 57},
    {"TFC_Sentry_Detonate", 58},
    {"TFC_Sentry_Repair", 59},
    {"TFC_Sentry_Destroy", 60},
    {"TFC_Dispenser_Built", 61},
    {"TFC_Dispenser_Detonate", 62},
    {"TFC_Dispenser_Repair", 63},
    {"TFC_Dispenser_Destroy", 64},
    {"TFC_RedFlag", 65},
    {"TFC_BlueFlag", 66},
    {"TFC_YellowFlag", 67},
    {"TFC_GreenFlag", 68},
    {"TFC_Team1Dropoff", 69},
    {"TFC_Team2Dropoff", 70},
    {"TFC_Goalitem", 71},
    {"TFC_RHand", 72},
    {"TFC_MedicInfection", 73},
    {"TFC_PassInfection", 74},
    {"TFC_Score", 75},
    {"CS_RoundEnd_CTWinRescued", 76},
    {"CS_RoundEnd_TWinHostages", 77},
    {"CS_RoundEnd_Draw", 78},
    {"CS_RoundEnd_TWinVipKilled", 79},
    {"CS_RoundEnd_CTWinVipEscaped", 80},
    {"CS_RoundEnd_CTWinSaved", 81},
    {"CS_VIPKilled", 82},
    {"GW_RoundEnd", 82},
    {"Main_Connect1", 90},
    {"Main_Connect2", 91},
    {"Main_Connect3", 92},
    {"Main_Connect4", 93},
    {"Main_Connect5", 94},
    {"Main_Connect6", 95},
    {"Main_MessageFormat1", 96},
    {"Main_MessageFormat2", 97},
};
static_assert(std::size(kSkinKeys) == 78);
}  // namespace

std::span<const LogSkinKey> LogSkinKeys() { return kSkinKeys; }

uint32_t LogListsForKind(LogEventKind kind) {
  uint32_t lists = LogList::kAll;
  if (kind >= LogKind::kKill && kind <= LogKind::kTeamAttack) lists |= LogList::kKills;
  if (kind == LogKind::kChat || kind == LogKind::kRconSay || kind == LogKind::kRconAdminSay ||
      kind == LogKind::kTeamChat)
    lists |= LogList::kMessages;
  if (kind == LogKind::kCvar) lists |= LogList::kVars;
  if (kind == LogKind::kAdmin || kind == LogKind::kAdmin2) lists |= LogList::kAdmin;
  return lists;
}
