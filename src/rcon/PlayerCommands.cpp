#include "rcon/PlayerCommands.h"

#include <chrono>
#include <random>
#include <thread>

#include "core/Address.h"
#include "core/SettingsRecord.h"
#include "platform/Clipboard.h"
#include "players/WonIDDatabase.h"
#include "rcon/PlayerCommandTable.h"
#include "rcon/PlayerTable.h"
#include "rcon/RconSession.h"
#include "rcon/RconText.h"

namespace {
using namespace PlayerMenuId;

enum BanFamily { kBanWonId, kBanWonIdKick, kBanIp };

// The normalised address, or "" when it is none.
std::string CheckedAddress(const std::string& address, uint32_t* packed = nullptr) {
  uint32_t ip = 0;
  int port = 0;
  if (NormalizeAddress(address, address.size(), &ip, &port, PortMode::Optional).empty() || ip == 0) return {};
  if (packed) *packed = ip;
  return FormatPackedAddress(ip);
}

std::string FillName(const char* pattern, const std::string& name) {
  std::string out = pattern;
  if (const size_t at = out.find("%s"); at != std::string::npos) out.replace(at, 2, name);
  return out;
}
}  // namespace

const std::string& EnsureDefaultJoinPassword(CSettingsRecord& settings) {
  std::string& pw = settings.m_DefaultJoinPassword;
  if (!pw.empty()) return pw;
  std::random_device rd;
  std::mt19937 gen(rd());
  std::uniform_int_distribution<int> letter(0, 25), where(1, 8);
  for (int i = 0; i < 10; ++i) pw += static_cast<char>('a' + letter(gen));
  pw[static_cast<size_t>(where(gen))] = '_';
  return pw;
}

CPlayerCommands::CPlayerCommands(CRconSession& session, Clipboard& clipboard, CWonIDDatabase* database)
    : m_session(session), m_clipboard(clipboard), m_database(database) {}

CWonIDDatabase* CPlayerCommands::Database() const {
  return m_database ? m_database : m_session.PlayerTable().Database();
}

bool PlayerCommandsAllowed(int32_t state) { return state == RconState::Ready || state == RconState::GettingUser; }

bool CPlayerCommands::Ready() const { return PlayerCommandsAllowed(m_session.State()); }

void CPlayerCommands::Send(const std::string& command) { m_session.Send(command, true); }

void CPlayerCommands::Wait(int ms) {
  if (hooks.wait)
    hooks.wait(ms);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::optional<std::string> CPlayerCommands::AskSafe(const std::string& caption, const std::string& prompt,
                                                    const std::string& initial, const std::string& secondLine) {
  std::optional<std::string> answer = m_session.GetPrompt().AskValue(caption, prompt, initial, secondLine);
  if (!answer) return std::nullopt;
  if (answer->find_first_of("\"\r\n") != std::string::npos) {
    m_session.GetPrompt().Message("The value must not contain double quotes or line breaks; nothing was sent.",
                                  caption, PromptIcon::Error);
    return std::nullopt;
  }
  return answer;
}

void CPlayerCommands::Run(int id, const PlayerMenuContext& c) {
  switch (id) {
    case kCopyWonId: m_clipboard.SetText(std::to_string(c.wonId)); return;
    case kCopyName: m_clipboard.SetText(c.name); return;
    case kCopyIp: m_clipboard.SetText(c.address); return;
    case kCopyTime: m_clipboard.SetText(c.eventTime); return;
    case kCopyText: m_clipboard.SetText(c.eventText); return;
    case kCopyValue: m_clipboard.SetText(c.extraText); return;
    case kCopyLine: m_clipboard.SetText(c.wholeLine); return;
    case kCopySrvId: m_clipboard.SetText(std::to_string(static_cast<uint32_t>(c.userId))); return;
    case kKick: Kick(c); return;
    case kKickConnect: KickAndConnect(c); return;
    case kSetPwKickConnect: SetPasswordKickAndConnect(c); return;
    case kAddBuddy:
      if (hooks.addToBuddyList && !c.name.empty()) hooks.addToBuddyList(c.name);
      return;
    case kGetWonIds:
      if (hooks.toggleExtendedPlayerInfo) hooks.toggleExtendedPlayerInfo();
      return;
    default: break;
  }
  if (id >= 33005 && id <= 33103)
    DatabaseCommand(id, c);
  else
    RunPlayerCommand(id, c);
}

void CPlayerCommands::Kick(const PlayerMenuContext& c) {
  if (c.userId == 0 || !Ready()) return;
  Send("kick # " + std::to_string(static_cast<uint32_t>(c.userId)) + "\n\n");
}

void CPlayerCommands::KickAndConnect(const PlayerMenuContext& c) {
  if (!hooks.showServer || !hooks.showServer()) return;
  Kick(c);
  if (hooks.joinServer) hooks.joinServer();
}

void CPlayerCommands::SetPasswordKickAndConnect(const PlayerMenuContext& c) {
  if (c.userId != 0 && hooks.showServer && hooks.showServer()) {
    if (std::string* pw = hooks.serverJoinPassword ? hooks.serverJoinPassword() : nullptr) {
      if (pw->empty()) *pw = EnsureDefaultJoinPassword(m_session.Settings());
      if (!IsSafeRconPassword(*pw)) {
        m_session.GetPrompt().Message(
            "The join password must not contain double quotes or control characters; nothing was sent.", "Error",
            PromptIcon::Error);
        return;
      }
      if (Ready()) Send("sv_password \"" + *pw + "\"\n\n");
    }
  }
  // The server takes the password before the kick sends us in.
  Wait(200);
  KickAndConnect(c);
}

void CPlayerCommands::Ban(int family, int index, const PlayerMenuContext& c) {
  std::string target;
  if (family == kBanIp) {
    target = CheckedAddress(c.address);
  } else if (IsUniqueWonId(c.wonId)) {
    target = std::to_string(c.wonId);
  }
  if (target.empty()) return;
  uint32_t minutes = 0;
  bool write = index == 12 || index == 14;
  if (index >= 13) {
    const char* prompt = family == kBanWonIdKick ? "Time to ban - kick (WonID) Player (minutes)"
                                                 : "Time to ban (WonID) Player (minutes)";
    std::optional<std::string> answer = AskSafe("Ban Time", prompt, "0", "Use \"0\" to ban permanently");
    if (!answer) return;
    if (!ReadMinutes(*answer, &minutes)) {
      m_session.GetPrompt().Message("Please enter the ban time in minutes; nothing was sent.", "Ban Time",
                                    PromptIcon::Error);
      return;
    }
  } else {
    minutes = static_cast<uint32_t>(BanDurationMinutes(index));
  }
  if (!Ready()) return;
  std::string cmd = (family == kBanIp ? "addip " : "banid ") + std::to_string(minutes) + " " + target;
  if (family == kBanWonIdKick) cmd += " kick";
  Send(cmd);
  if (write) {
    Wait(500);
    if (Ready()) Send(family == kBanIp ? "writeip" : "writeid");
  }
}

void CPlayerCommands::RunPlayerCommand(int id, const PlayerMenuContext& c) {
  if (!Ready()) return;
  if (id >= kBanWonIdFirst && id < kBanWonIdFirst + kBanItems) return Ban(kBanWonId, id - kBanWonIdFirst, c);
  if (id >= kBanWonIdKickFirst && id < kBanWonIdKickFirst + kBanItems)
    return Ban(kBanWonIdKick, id - kBanWonIdKickFirst, c);
  if (id >= kBanIpFirst && id < kBanIpFirst + kBanItems) return Ban(kBanIp, id - kBanIpFirst, c);
  if (id == kRestrict) {
    if (!hooks.runRestrictDialog) return;
    if (std::optional<RestrictChoice> choice = hooks.runRestrictDialog()) SendRestrictCommands(*choice);
    return;
  }
  const PlayerCommandItem* item = FindPlayerCommandItem(id);
  if (!item || item->group == PlayerItemGroup::Greyed) return;
  std::string cmd = item->clanMod ? std::string() : std::string("admin_command ") + item->command;
  switch (item->target) {
    case PlayerTarget::None:
      if (item->clanMod) cmd = item->command;
      break;
    case PlayerTarget::WonId:
      if (!IsUniqueWonId(c.wonId)) return;
      cmd += " " + std::to_string(c.wonId);
      break;
    case PlayerTarget::Team:
      if (c.teamName.empty() || !IsCommandSafeText(c.teamName)) return;
      cmd += " " + c.teamName;
      break;
    case PlayerTarget::Name:
      if (c.name.empty() || !IsCommandSafeText(c.name)) return;
      cmd = FillName(item->command, c.name);
      break;
  }
  if (item->prompt) {
    std::optional<std::string> answer = AskSafe(item->clanMod ? "ClanMod" : "AdminMod", item->prompt,
                                                item->initial ? item->initial : "");
    if (!answer) return;
    cmd += " \"" + *answer + "\"";
  }
  if (Ready()) Send(cmd);
}

void CPlayerCommands::SendRestrictCommands(const RestrictChoice& choice) {
  for (const std::string& cmd : RestrictCommands(choice))
    if (Ready()) Send("admin_command " + cmd);
}

void CPlayerCommands::DatabaseCommand(int id, const PlayerMenuContext& c) {
  CWonIDDatabase* db = Database();
  if (!db) return;
  WonIDContextRequest& r = db->Request();
  r = WonIDContextRequest{};
  if (id < kIpDbFirst) {
    r.isIp = 0;
    r.key = c.wonId;
    r.entry = db->FindEntry(c.wonId, 0);
  } else {
    uint32_t ip = 0;
    if (CheckedAddress(c.address, &ip).empty()) return;
    r.isIp = 1;
    r.key = ip;
    r.entry = db->FindEntry(ip, 1);
    id -= kIpDbOffset;
  }
  r.banned = 0;
  r.groupFlags = 0;
  r.comment = "Added from Playerlist";
  r.playerName = c.name;
  db->ExecuteContextCommand(id);
  if (hooks.databaseChanged) hooks.databaseChanged();
  if (hooks.repaintList) hooks.repaintList();
}
