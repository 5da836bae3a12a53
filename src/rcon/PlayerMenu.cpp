#include "rcon/PlayerMenu.h"

#include "core/Address.h"
#include "players/WonIDDatabase.h"
#include "rcon/PlayerCommandTable.h"
#include "rcon/PlayerTable.h"
#include "rcon/RconText.h"

namespace {
using Id = int;

constexpr const char* kBanTexts[PlayerMenuId::kBanItems] = {
    "1 Min", "5 Min", "15 Min", "30 Min", "45 Min", "1 Hour", "2 Hours", "3 Hours", "6 Hours", "12 Hours",
    "24 Hours", "permanent", "permanent && write", nullptr, nullptr};
constexpr int kBanMinutes[13] = {1, 5, 15, 30, 45, 60, 120, 180, 360, 720, 1440, 0, 0};

PlayerMenuItem Item(int id, std::string text, bool enabled = true) {
  PlayerMenuItem i;
  i.id = id;
  i.text = std::move(text);
  i.enabled = enabled;
  return i;
}
PlayerMenuItem Popup(std::string text, bool enabled, std::vector<PlayerMenuItem> children) {
  PlayerMenuItem i;
  i.text = std::move(text);
  i.enabled = enabled;
  i.popup = true;
  i.children = std::move(children);
  return i;
}
PlayerMenuItem Separator() {
  PlayerMenuItem i;
  i.separator = true;
  return i;
}

bool ValidAddress(const std::string& address) {
  uint32_t ip = 0;
  int port = 0;
  return !NormalizeAddress(address, address.size(), &ip, &port, PortMode::Optional).empty() && ip != 0;
}

// "WonID Database " or "IP Database" (ids from `first`).
PlayerMenuItem DatabasePopup(const char* title, int first, bool enabled, WonIDEntry* entry, const std::string& name,
                             const CWonIDDatabase* db) {
  const bool hasEntry = entry != nullptr;
  const bool named = hasEntry && db && const_cast<CWonIDDatabase*>(db)->MergeNameIntoList(entry, name, false) == 1;
  PlayerMenuItem state = Popup("Modify state", hasEntry, {Item(first + 2, "banned")});
  if (db && hasEntry) {
    const WonIDGroupMenu groups = db->InsertGroupMenuItems(entry);
    for (const WonIDGroupMenuItem& g : groups.items) {
      PlayerMenuItem item = Item(g.id, g.text);
      item.checked = g.checked;
      state.children.push_back(item);
    }
    state.children[0].checked = entry->IsBanned();
  }
  return Popup(title, enabled,
               {Item(first, "Add to database", !named), Item(first + 1, "Open in database editor"), state,
                Popup("Copy", true,
                      {Item(first + 3, "Ban string"), Item(first + 4, "Database comment", hasEntry),
                       Item(first + 5, "Database names", hasEntry)})});
}

PlayerMenuItem BanPopup(const char* title, int first, const char* ask, const char* askWrite, bool enabled) {
  std::vector<PlayerMenuItem> items;
  for (int i = 0; i < PlayerMenuId::kBanItems; ++i)
    items.push_back(Item(first + i, kBanTexts[i] ? kBanTexts[i] : (i == 13 ? ask : askWrite)));
  return Popup(title, enabled, std::move(items));
}

const char* CopyTextTitle(int eventKind) {
  switch (eventKind) {
    case 2: case 3: case 4: case 5: return "Copy Weapon";
    case 6: case 11: case 12: case 21: return "Copy Said";
    case 7: return "Copy Var Name";
    case 8: case 9: return "Copy Command";
    default: return nullptr;
  }
}
}  // namespace

void FillMenuContext(PlayerMenuContext& ctx, const PlayerRow& row, const CPlayerTable& table) {
  ctx.wonId = row.wonId;
  ctx.userId = row.userId;
  ctx.address = row.address.substr(0, row.address.find(':', 1) == std::string::npos ? std::string::npos
                                                                                     : row.address.find(':', 1));
  ctx.teamName = table.TeamName(row.team);
  ctx.name = row.name;
  ctx.wonIdEntry = row.wonIdEntry;
  ctx.ipEntry = row.ipEntry;
}

bool ClickNamesSecondPlayer(int listKind, int column) {
  if (listKind == 2 || listKind == 4) return column == 0;
  if (listKind == 3) return column >= 2;
  return false;
}

int BanDurationMinutes(int index) { return index >= 0 && index < 13 ? kBanMinutes[index] : -1; }

std::vector<PlayerMenuItem> BuildPlayerMenu(const PlayerMenuContext& c, const CWonIDDatabase* db) {
  using namespace PlayerMenuId;
  const bool rcon = c.RconAvailable();
  std::vector<PlayerMenuItem> m;
  auto num = [](uint64_t v) { return v ? std::to_string(v) : std::string(); };
  PlayerMenuItem header = Item(kHeader, "<" + c.name + "><" + num(static_cast<uint32_t>(c.userId)) + "><" +
                                            num(c.wonId) + "><" + c.teamName + "><" + c.address + ">",
                               false);
  m.push_back(header);
  m.push_back(Separator());
  if (c.listKind == 5) {
    PlayerMenuItem get = Item(kGetWonIds, "Get WonIDs, SrvIDs,..");
    get.checked = c.getWonIds;
    m.push_back(get);
    m.push_back(Item(kAddBuddy, "Add Player to Buddylist", !c.name.empty()));
    m.push_back(Separator());
  }
  m.push_back(DatabasePopup("WonID Database ", kWonIdDbFirst, c.wonId != 0, c.wonIdEntry, c.name, db));
  m.push_back(DatabasePopup("IP Database", kIpDbFirst, ValidAddress(c.address), c.ipEntry, c.name, db));
  m.push_back(Separator());
  m.push_back(Item(kCopyName, "Copy Name", !c.name.empty()));
  m.push_back(Item(kCopyWonId, "Copy WonID", c.wonId != 0));
  m.push_back(Item(kCopySrvId, "Copy SrvID", c.userId != 0));
  m.push_back(Item(kCopyIp, "Copy IP", !c.address.empty()));
  if (c.listKind != 1 && c.listKind != 5) {
    m.push_back(Item(kCopyTime, "Copy Time", !c.eventTime.empty()));
    if (const char* title = CopyTextTitle(c.eventKind)) m.push_back(Item(kCopyText, title, !c.eventText.empty()));
    m.push_back(Item(kCopyValue, "Copy Value", !c.extraText.empty()));
    m.push_back(Item(kCopyLine, "Copy Line", !c.wholeLine.empty()));
  }
  m.push_back(Separator());
  const bool kick = c.userId != 0 && rcon;
  m.push_back(Item(kKick, "Kick", kick));
  m.push_back(Item(kKickConnect, "Kick && Connect", kick));
  m.push_back(Item(kSetPwKickConnect, "Set PW && Kick && Connect", kick));
  // Commands keyed by the WonID need the player's own: 0 (bots) and
  // 4294967295 (every LAN or unauthenticated player) would reach others.
  const bool ownWonId = IsUniqueWonId(c.wonId);
  m.push_back(BanPopup("Ban WonID", kBanWonIdFirst, "banWonID ...", "banWonID && write ...", ownWonId && c.connected));
  m.push_back(BanPopup("Ban WonID Kick", kBanWonIdKickFirst, "ban WonID ...", "ban WonID && write ...",
                       ownWonId && c.connected));
  m.push_back(BanPopup("Ban IP", kBanIpFirst, "ban IP...", "ban IP && write ...", !c.address.empty() && c.connected));

  const bool nameSafe = !c.name.empty() && IsCommandSafeText(c.name);
  const bool teamSafe = !c.teamName.empty() && IsCommandSafeText(c.teamName);
  std::vector<PlayerMenuItem> admin, clan;
  for (const PlayerCommandItem& it : PlayerCommandItems()) {
    bool on = false;
    switch (it.group) {
      case PlayerItemGroup::Player: on = ownWonId && rcon; break;
      case PlayerItemGroup::Team: on = teamSafe && rcon; break;
      case PlayerItemGroup::Vote: on = ownWonId && (c.adminMod || c.clanMod) && rcon; break;
      case PlayerItemGroup::General: on = rcon; break;
      case PlayerItemGroup::Greyed: on = false; break;
      case PlayerItemGroup::ClanAlways: on = true; break;
      case PlayerItemGroup::ClanName: on = nameSafe; break;
    }
    if (it.clanMod) {
      if (!c.clanMod) on = it.group != PlayerItemGroup::Greyed;  // the pop-up itself is greyed then
      clan.push_back(Item(it.id, it.text, on));
    } else {
      if (!c.adminMod) on = it.group != PlayerItemGroup::Greyed;
      admin.push_back(Item(it.id, it.text, on));
    }
  }
  m.push_back(Separator());
  m.push_back(Popup("AdminMod", c.adminMod && rcon, std::move(admin)));
  m.push_back(Popup("ClanMod", c.clanMod && rcon, std::move(clan)));
  return m;
}

const PlayerMenuItem* FindMenuItem(const std::vector<PlayerMenuItem>& menu, int id) {
  for (const PlayerMenuItem& item : menu) {
    if (!item.popup && !item.separator && item.id == id) return &item;
    if (const PlayerMenuItem* found = FindMenuItem(item.children, id)) return found;
  }
  return nullptr;
}

const PlayerMenuItem* FindMenuPopup(const std::vector<PlayerMenuItem>& menu, const std::string& text) {
  for (const PlayerMenuItem& item : menu) {
    if (item.popup && item.text == text) return &item;
    if (const PlayerMenuItem* found = FindMenuPopup(item.children, text)) return found;
  }
  return nullptr;
}
