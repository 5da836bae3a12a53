#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// One buddy: a nickname buddy the user defined (up to six nicknames with their
// match rules) or a tracker buddy the tracker reports (user id, online state).
inline constexpr int kBuddyNicknames = 6;
inline constexpr int kBuddyHitSlots = 15;
inline constexpr int kBuddyMaxHits = 14;
inline constexpr int kBuddyGroups = 5;
// Keeps a stored value well under the settings file's 4,095-character line.
inline constexpr size_t kMaxBuddyNicknameLength = 600;
// Quote, backslash, quote: ends every field of a stored buddy.
inline constexpr std::string_view kBuddyFieldSeparator = "\"\\\"";

// Stored flags word. The match type of nickname i sits at bits 4i+3..4i+5.
// Old values keep the group in bits 13-15, where it overlaps the types of
// nicknames 2 and 3; values we write carry the group in bits 27-29 instead,
// marked by bit 30, so neither disturbs the other.
inline constexpr uint32_t kBuddyFlagNotStored = 0x1;
inline constexpr uint32_t kBuddyFlagTrackerConfirmed = 0x1000;
inline constexpr int kBuddyOldGroupShift = 13;
inline constexpr int kBuddyGroupShift = 27;
inline constexpr uint32_t kBuddyGroupMarker = 0x40000000u;

// Bumped whenever a nickname or the set of buddies changes, so the list's
// match index knows to rebuild.
inline uint64_t g_buddyNicknameGeneration = 0;

// Match types: 0 exact, 2 contains, 4 begins with, 6 ends with; +1 case-sensitive.
enum BuddyMatchType : uint8_t {
  kMatchExact = 0,
  kMatchContains = 2,
  kMatchBegins = 4,
  kMatchEnds = 6,
  kMatchCaseSensitive = 1,
};

struct BuddyRecord {
  // Nickname buddy: the nicknames. Tracker buddy: [0] tracker nickname, [1] the
  // join password the tracker reported for the buddy's server.
  std::string nicknames[kBuddyNicknames];
  int reserved = 0;
  uint32_t hitAddresses[kBuddyHitSlots] = {};  // first octet in the low byte
  int32_t hitPorts[kBuddyHitSlots] = {};       // tracker buddy: [1] online state
  std::string hitServerNames[kBuddyHitSlots];
  uint8_t hitStale[kBuddyHitSlots] = {};
  int hitCount = 0;
  uint8_t matchTypes[kBuddyNicknames] = {};
  int group = 0;  // 0-4
  bool trackerConfirmed = false;
  uint32_t otherFlags = 0;  // bits we neither use nor own, kept as read
  int32_t trackerUserId = 0;

  bool IsTracker() const { return trackerUserId != 0; }
  // Sets a nickname and its match type; keeps the upper-cased copy the matcher uses.
  void SetNickname(int i, std::string text, int type);
  // Re-derives the matcher's copies after nicknames[] was assigned directly.
  void RefreshMatchCache();
  const std::string& UpperNickname(int i) const { return m_upper[i]; }

  // The flags word as stored (bit 0 cleared) and as read back.
  uint32_t StoredFlags() const;
  void ApplyStoredFlags(uint32_t flags);

 private:
  std::string m_upper[kBuddyNicknames];
};

// Upper-cases the way the matcher compares: ASCII and the Latin-1 letters.
std::string BuddyUpper(std::string_view text);
void BuddyUpperInto(std::string_view text, std::string& out);
// 1 when `type` accepts `name` for `nickname`. "Ends with" needs a real suffix,
// strictly shorter than the name.
int MatchNickname(std::string_view name, std::string_view nickname, int type);
// Same, with both sides already upper-cased for the case-blind types.
bool MatchPrepared(std::string_view name, std::string_view upperName, std::string_view nickname,
                   std::string_view upperNickname, int type);
// "Match exactly" ... with ", case sensitive" for odd types.
std::string MatchTypeText(int type);
// Empty when the text may be a nickname; else the message for the user.
std::string CheckBuddyNickname(std::string_view text);
