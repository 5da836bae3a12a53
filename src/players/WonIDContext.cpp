// The database's menu items and the player context commands.
#include "platform/Clipboard.h"
#include "players/WonIDDatabase.h"

CommandStateTable CWonIDDatabase::UpdateMenu() const {
  CommandStateTable t;
  t.SetText(WonIDCmd::kMenuPath, m_currentPath);
  t.Enable(WonIDCmd::kMenuPath, false);
  t.Check(WonIDCmd::kMenuAutoAddAll, (m_autoAddFlags & WonIDAutoAdd::kAll) != 0);
  t.Check(WonIDCmd::kMenuAutoAddRcon, (m_autoAddFlags & WonIDAutoAdd::kRconOnly) != 0);
  t.Check(WonIDCmd::kMenuNoIp, (m_autoAddFlags & WonIDAutoAdd::kNoIp) != 0);
  t.Enable(WonIDCmd::kMenuNoIp, (m_autoAddFlags & (WonIDAutoAdd::kAll | WonIDAutoAdd::kRconOnly)) != 0);
  t.Check(WonIDCmd::kMenuBlacklist, (m_autoAddFlags & WonIDAutoAdd::kBlacklist) != 0);
  return t;
}

WonIDGroupMenu CWonIDDatabase::InsertGroupMenuItems(const WonIDEntry* entry) const {
  WonIDGroupMenu menu;
  if (!entry) return menu;
  const int firstId = entry->IsIp() ? WonIDCmd::kIpGroupFirst : WonIDCmd::kGroupFirst;
  for (int group = 0; group < kWonIDGroupCount && !m_groups[group].name.empty(); ++group)
    menu.items.push_back({2 + group, firstId + group, m_groups[group].name, entry->Group() == group});
  if (entry->IsBanned()) menu.checkIds = {WonIDCmd::kBanned, WonIDCmd::kIpBanned};
  return menu;
}

void CWonIDDatabase::ExecuteContextCommand(int command) {
  WonIDContextRequest& r = m_request;
  WonIDEntry* e = r.entry;
  const std::string keyText = FormatWonIDKey(r.key, r.isIp != 0);
  switch (command) {
    case WonIDCmd::kAdd: {
      const uint32_t flags = (static_cast<uint32_t>(r.groupFlags) & WonIDFlag::kGroupMask) |
                             (r.banned ? WonIDFlag::kBanned : 0) | (r.isIp ? WonIDFlag::kIp : 0);
      AddOrMergeEntry(r.key, flags, r.playerName, r.comment);
      break;
    }
    case WonIDCmd::kEdit:
      if (m_editorHook) {
        const WonIDEditorPreset preset{keyText, r.banned, r.groupFlags, r.playerName, r.comment};
        // The editor may reset or replace the request; keep it apart.
        m_request = WonIDContextRequest{};
        m_editorHook(*this, preset);
      }
      break;
    case WonIDCmd::kBanned:
      if (e) {
        e->flags ^= WonIDFlag::kBanned;
        e->lastEdit = Now();
      }
      break;
    case WonIDCmd::kCopyBanLine:
      m_services.clipboard.SetText((r.isIp ? "addip 0.0 " : "banid 0.0 ") + keyText);
      break;
    case WonIDCmd::kCopyComment: m_services.clipboard.SetText(e ? e->comment : std::string()); break;
    case WonIDCmd::kCopyNames: m_services.clipboard.SetText(e ? e->names : std::string()); break;
    case WonIDCmd::kCopyKey: m_services.clipboard.SetText(keyText); break;
    default:
      if (command >= WonIDCmd::kGroupFirst && command <= WonIDCmd::kGroupLast && e) {
        const int group = command - WonIDCmd::kGroupFirst;
        if (!m_groups[group].name.empty()) {
          e->flags = (e->flags & ~WonIDFlag::kGroupMask) | static_cast<uint32_t>(group);
          e->lastEdit = Now();
        }
      }
      break;
  }
  m_request = WonIDContextRequest{};
}
