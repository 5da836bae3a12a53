#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "players/BuddyList.h"

// What the buddy window shows, worked out without the toolkit: the tree's
// items, the status text, the context menu's states and the window's texts.

inline constexpr int kBuddyOfflineImage = 2;
inline constexpr int kBuddyChildImage = 2;

// Root images: 2 without a hit, else 4 + group; a tracker buddy whose online
// state is 2 shows 27 + group. Indexes past the image list show no image.
int BuddyImage(const BuddyRecord& buddy);

struct BuddyTreeChild {
  int hitIndex = 0;
  std::string text;
  int image = kBuddyChildImage;
};

struct BuddyTreeRoot {
  BuddyRecord* record = nullptr;
  std::string text;  // nickname 0
  int image = kBuddyOfflineImage;
  std::vector<BuddyTreeChild> children;
};

// The tree in list order; buddies without a hit are left out when only
// playing buddies are shown.
std::vector<BuddyTreeRoot> PlanBuddyTree(CBuddyList& list, bool onlyPlaying);

// "%d Buddies (%d online)".
std::string BuddyStatusText(const CBuddyList& list);

// "Buddy list - <id>" while a tracker user is set (id not 0), else "Buddy list".
std::string BuddyWindowTitle(int32_t ownTrackerId);

// A screen rectangle (left, top, width, height).
struct BuddyRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const BuddyRect&) const = default;
};

// Where the buddy window's frame goes: 5 px right of the main window's frame,
// 75 px below its top, moved left (then up) so that the whole frame, the
// window manager's border `frameW` x `frameH` included, stays on the screen's
// free area; never left of or above that area. `client` gives the window's
// inside size; the result is the frame rectangle.
BuddyRect PlaceBuddyWindow(const BuddyRect& mainFrame, int clientW, int clientH, int frameW, int frameH,
                           const BuddyRect& area);

// Bit 2 of "buddyt_flags": the window shows playing buddies only.
inline constexpr int kBuddyOnlyPlayingFlag = 4;

// Context-menu commands of the buddy window.
namespace BuddyCmd {
constexpr int kScan = 142;
constexpr int kAddNickname = 143;
constexpr int kEdit = 144;
constexpr int kDelete = 145;
constexpr int kAddTracker = 35022;
constexpr int kDetails = 35025;
constexpr int kTitle = 35027;
constexpr int kGroup1 = 35028;
constexpr int kGroup5 = 35032;
constexpr int kOnlyPlaying = 35033;
}  // namespace BuddyCmd

struct BuddyMenuState {
  std::string title;  // the disabled first item
  bool onlyPlayingChecked = false;
  bool scanEnabled = true;
  bool addTrackerEnabled = false;
  bool detailsEnabled = false;
  bool editEnabled = false;
  bool deleteEnabled = false;
  bool groupsEnabled = false;
  int checkedGroup = -1;  // 0-4, or -1 for none
};

// `buddy` is the buddy under the cursor (a server item stands for its
// buddy); null when no item was found. `trackerReady`: a tracker user is set
// and no tracker request is pending.
BuddyMenuState PlanBuddyMenu(const BuddyRecord* buddy, int buddytFlags, bool trackerReady);

// The delete question for a tree item's text.
std::string BuddyDeleteQuestion(const std::string& itemText);
inline constexpr const char* kBuddyDeleteCaption = "Orvane";

// What a double click on a tracker buddy's server does to the server's join
// password.
enum class BuddyPasswordStep { Keep, Take, Ask };
// Keep for a nickname buddy, a buddy without a password and a password that
// could change the game's command line; Take when the server has none or the
// same; Ask when it differs.
BuddyPasswordStep DecideBuddyPassword(const BuddyRecord& buddy, const std::string& serverPassword);
std::string BuddyPasswordQuestion(const BuddyRecord& buddy, const std::string& serverPassword);
inline constexpr const char* kBuddyPasswordCaption = "Different server passwords - Use new one?";

// "%u.%u.%u.%u" of a hit address (first octet in the low byte).
std::string BuddyAddressText(uint32_t ip);

// One row of "Edit Player": a nickname and its match type.
struct BuddyNicknameRow {
  std::string nickname;
  int type = 0;
};
// The buddy's non-empty nicknames with their types, in order.
std::vector<BuddyNicknameRow> BuddyNicknameRows(const BuddyRecord& buddy);
// OK of "Edit Player": row i becomes nickname i with its type; the rest are
// emptied. Group, tracker mark and unknown bits stay.
void ApplyBuddyNicknameRows(BuddyRecord& buddy, const std::vector<BuddyNicknameRow>& rows);
