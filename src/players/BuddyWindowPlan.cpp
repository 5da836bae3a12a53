#include "players/BuddyWindowPlan.h"

#include <algorithm>
#include <cstdio>

#include "core/LinkPassword.h"

int BuddyImage(const BuddyRecord& buddy) {
  if (buddy.hitCount <= 0) return kBuddyOfflineImage;
  // Slot 1 of the ports is the online state only for a tracker buddy; for a
  // nickname buddy it is the port of the second server.
  if (buddy.IsTracker() && buddy.hitPorts[1] == 2) return 27 + buddy.group;
  return 4 + buddy.group;
}

std::vector<BuddyTreeRoot> PlanBuddyTree(CBuddyList& list, bool onlyPlaying) {
  std::vector<BuddyTreeRoot> roots;
  for (BuddyRecord& r : list.head) {
    if (onlyPlaying && r.hitCount == 0) continue;
    BuddyTreeRoot root;
    root.record = &r;
    root.text = r.nicknames[0];
    root.image = BuddyImage(r);
    const int hits = std::clamp(r.hitCount, 0, kBuddyMaxHits);
    for (int i = 0; i < hits; ++i) root.children.push_back({i, r.hitServerNames[i], kBuddyChildImage});
    roots.push_back(std::move(root));
  }
  return roots;
}

std::string BuddyStatusText(const CBuddyList& list) {
  int online = 0;
  for (const BuddyRecord& r : list.head) online += r.hitCount != 0 ? 1 : 0;
  return std::to_string(list.head.size()) + " Buddies (" + std::to_string(online) + " online)";
}

std::string BuddyWindowTitle(int32_t ownTrackerId) {
  return ownTrackerId != 0 ? "Buddy list - " + std::to_string(ownTrackerId) : std::string("Buddy list");
}

BuddyMenuState PlanBuddyMenu(const BuddyRecord* buddy, int buddytFlags, bool trackerReady) {
  BuddyMenuState m;
  if (buddy && buddy->IsTracker()) {
    m.title = buddy->nicknames[0] + " (" + std::to_string(buddy->trackerUserId) + ")";
  } else if (buddy) {
    for (const std::string& n : buddy->nicknames) {
      if (n.empty()) continue;
      if (!m.title.empty()) m.title += " - ";
      m.title += n;
    }
  }
  m.onlyPlayingChecked = (buddytFlags & kBuddyOnlyPlayingFlag) != 0;
  m.addTrackerEnabled = trackerReady;
  m.detailsEnabled = buddy && buddy->IsTracker() && trackerReady;
  m.editEnabled = buddy && !buddy->IsTracker();
  m.deleteEnabled = buddy != nullptr;
  m.scanEnabled = buddy != nullptr;
  m.groupsEnabled = buddy != nullptr;
  m.checkedGroup = buddy ? buddy->group : -1;
  return m;
}

std::string BuddyDeleteQuestion(const std::string& itemText) {
  return "Are you sure you want to delete your buddy \"" + itemText + "\"?";
}

BuddyPasswordStep DecideBuddyPassword(const BuddyRecord& buddy, const std::string& serverPassword) {
  const std::string& password = buddy.nicknames[1];
  if (!buddy.IsTracker() || password.empty() || !IsSafeLinkPassword(password)) return BuddyPasswordStep::Keep;
  if (serverPassword.empty() || serverPassword == password) return BuddyPasswordStep::Take;
  return BuddyPasswordStep::Ask;
}

std::string BuddyPasswordQuestion(const BuddyRecord& buddy, const std::string& serverPassword) {
  const std::string& nick = buddy.nicknames[0];
  return "You have saved a different server password (" + serverPassword + ") for this server. " + nick + " uses " +
         buddy.nicknames[1] + " as password.\n\nPress Yes to use the password of " + nick +
         ", No to keep your old one!";
}

std::string BuddyAddressText(uint32_t ip) {
  char text[20];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", ip & 0xFF, (ip >> 8) & 0xFF, (ip >> 16) & 0xFF, ip >> 24);
  return text;
}

std::vector<BuddyNicknameRow> BuddyNicknameRows(const BuddyRecord& buddy) {
  std::vector<BuddyNicknameRow> rows;
  for (int i = 0; i < kBuddyNicknames; ++i)
    if (!buddy.nicknames[i].empty()) rows.push_back({buddy.nicknames[i], buddy.matchTypes[i] & 7});
  return rows;
}

void ApplyBuddyNicknameRows(BuddyRecord& buddy, const std::vector<BuddyNicknameRow>& rows) {
  for (int i = 0; i < kBuddyNicknames; ++i) {
    if (i < static_cast<int>(rows.size()))
      buddy.SetNickname(i, rows[i].nickname, rows[i].type & 7);
    else
      buddy.SetNickname(i, std::string(), 0);
  }
}

BuddyRect PlaceBuddyWindow(const BuddyRect& mainFrame, int clientW, int clientH, int frameW, int frameH,
                           const BuddyRect& area) {
  BuddyRect r{mainFrame.x + mainFrame.w + 5, mainFrame.y + 75, clientW + frameW, clientH + frameH};
  r.x = std::max(std::min(r.x, area.x + area.w - r.w), area.x);
  r.y = std::max(std::min(r.y, area.y + area.h - r.h), area.y);
  return r;
}
