#pragma once
// One player of the player database, the 32 player groups and the small text
// helpers shared by everything that shows database entries.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Bits of WonIDEntry::flags.
namespace WonIDFlag {
inline constexpr uint32_t kGroupMask = 0x1F;  // group index 0-31
inline constexpr uint32_t kBanned = 0x80;
inline constexpr uint32_t kIp = 0x100;  // the key is an IPv4 address
// Flags of automatically added players (group 6, "Auto Added").
inline constexpr uint32_t kAutoAddWonID = 6;
inline constexpr uint32_t kAutoAddIp = 0x106;
// Flags of players the ban list adds (group 3, banned).
inline constexpr uint32_t kBanListWonID = 0x83;
inline constexpr uint32_t kBanListIp = 0x183;
}  // namespace WonIDFlag

// Auto-add flags of the database ("WonID_DB_AutoAdd").
namespace WonIDAutoAdd {
inline constexpr int kAll = 1;        // the server browser's player list adds players
inline constexpr int kRconOnly = 2;   // only the rcon player table and the ban list add players
inline constexpr int kNoIp = 4;       // never add IP entries automatically
inline constexpr int kBlacklist = 0x10;  // stored and shown only
}  // namespace WonIDAutoAdd

// One player. Created only by CWonIDDatabase (or by a file reader that hands
// it to CWonIDDatabase::MergeImportedEntry); owned by the bucket chain that
// holds it. Pointers stay valid until the entry is deleted or the database is
// cleared or loaded (see CWonIDDatabase's change notice).
struct WonIDEntry {
  WonIDEntry* next = nullptr;  // next entry of the same bucket
  uint32_t key = 0;            // WonID, or IPv4 with the first octet in the low byte
  uint32_t flags = 0;          // WonIDFlag bits
  uint32_t lastEdit = 0;       // seconds since 1970, unsigned (good until 2106)
  uint32_t created = 0;
  std::string names = ",";     // ", a, b," (see GetNamesDisplayText); "," when empty
  std::string comment;

  int Group() const { return static_cast<int>(flags & WonIDFlag::kGroupMask); }
  bool IsBanned() const { return (flags & WonIDFlag::kBanned) != 0; }
  bool IsIp() const { return (flags & WonIDFlag::kIp) != 0; }
};

// A player group. Colours are 0x00BBGGRR. A group with an empty name is not
// offered anywhere; menus stop at the first empty name.
struct WonIDGroup {
  std::string name;
  uint32_t icon = 0;  // index into the group icon list; check with GroupIconIndex before use
  uint32_t nameColor = 0;
  uint32_t commentColor = 0;
};

inline constexpr int kWonIDGroupCount = 32;
inline constexpr int kWonIDGroupIconCount = 30;  // images in the player-list icon list
inline constexpr uint32_t kBannedCommentColor = 0x0000C0;
using WonIDGroupTable = std::array<WonIDGroup, kWonIDGroupCount>;

// "None", "Friend", ... "Cheater", then "Custom group 1" to "Custom group 19".
const WonIDGroupTable& DefaultWonIDGroups();

// The icon index to draw for a group: a value from a file may be anything, so
// anything outside the icon list draws icon 0 (the stored value is kept).
inline int GroupIconIndex(uint32_t icon) { return icon < kWonIDGroupIconCount ? static_cast<int>(icon) : 0; }

// "%d.%d.%d.%d" of the key's bytes from the low byte to the high byte.
std::string FormatIPv4(uint32_t key);
// The key as shown and copied: dotted for IP keys, unsigned decimal for WonIDs.
std::string FormatWonIDKey(uint32_t key, bool isIp);
// Local time as "%d.%b.%Y %X" in the C locale (English month names whatever
// the desktop's language); "" when the time cannot be converted.
std::string FormatTimestamp(uint32_t time);

// The names list without its leading ", " and trailing ",": "" for "," and
// ", "; escaped commas stay escaped. The view points into `names`.
std::string_view NamesDisplayView(std::string_view names);
std::string GetNamesDisplayText(std::string_view names);
// A name as the names list stores it: trimmed of blanks, each "," as "\,".
std::string EscapeListName(std::string_view name);
// True when the names list holds `escaped` (as EscapeListName gives it) as a
// whole name: ", " + escaped + "," where that ", " is not an escaped comma
// inside another name.
bool ListHoldsName(std::string_view names, std::string_view escaped);
// Trims blanks (space, tab, CR, LF) at both ends.
std::string_view TrimBlanks(std::string_view text);
