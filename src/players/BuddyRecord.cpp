#include "players/BuddyRecord.h"

#include <array>

namespace {

constexpr uint32_t TypeMask(int i) { return 7u << (4 * i + 3); }

constexpr uint32_t kAllTypeBits = TypeMask(0) | TypeMask(1) | TypeMask(2) | TypeMask(3) | TypeMask(4) | TypeMask(5);
constexpr uint32_t kNewGroupBits = 7u << kBuddyGroupShift;
constexpr uint32_t kOwnedNewBits = kAllTypeBits | kNewGroupBits | kBuddyGroupMarker | kBuddyFlagNotStored;
constexpr uint32_t kOwnedOldBits = kAllTypeBits | (7u << kBuddyOldGroupShift) | kBuddyFlagNotStored;

// Windows-1252 upper case for the letters that have one.
constexpr std::array<unsigned char, 256> MakeUpperTable() {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = static_cast<unsigned char>(c);
  for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<unsigned char>(c - 32);
  for (int c = 0xE0; c <= 0xFE; ++c)
    if (c != 0xF7) t[c] = static_cast<unsigned char>(c - 32);
  t[0x9A] = 0x8A;
  t[0x9C] = 0x8C;
  t[0x9E] = 0x8E;
  t[0xFF] = 0x9F;
  return t;
}
constexpr std::array<unsigned char, 256> kUpper = MakeUpperTable();

}  // namespace

void BuddyUpperInto(std::string_view text, std::string& out) {
  out.resize(text.size());
  for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(kUpper[static_cast<unsigned char>(text[i])]);
}

std::string BuddyUpper(std::string_view text) {
  std::string out;
  BuddyUpperInto(text, out);
  return out;
}

bool MatchPrepared(std::string_view name, std::string_view upperName, std::string_view nickname,
                   std::string_view upperNickname, int type) {
  const bool caseSensitive = type & 1;
  std::string_view n = caseSensitive ? name : upperName;
  std::string_view k = caseSensitive ? nickname : upperNickname;
  switch (type & ~1) {
    case kMatchExact:
      return n == k;
    case kMatchContains:
      return n.find(k) != std::string_view::npos;
    case kMatchBegins:
      return n.substr(0, k.size()) == k;
    case kMatchEnds:
      // A real suffix: a name equal to the nickname is not a match.
      return k.size() < n.size() && n.substr(n.size() - k.size()) == k;
    default:
      return false;
  }
}

int MatchNickname(std::string_view name, std::string_view nickname, int type) {
  if (type < 0 || type > 7) return 0;
  if (type & 1) return MatchPrepared(name, name, nickname, nickname, type) ? 1 : 0;
  return MatchPrepared(name, BuddyUpper(name), nickname, BuddyUpper(nickname), type) ? 1 : 0;
}

std::string MatchTypeText(int type) {
  static const char* const kTexts[] = {"Match exactly", "Substring match", "Match beginning", "Match end"};
  std::string text = kTexts[(type >> 1) & 3];
  if (type & 1) text += ", case sensitive";
  return text;
}

std::string CheckBuddyNickname(std::string_view text) {
  // The stored value joins the nicknames with the separator and the settings
  // file keeps line breaks as the escape \r\n: a nickname that would read
  // back otherwise is refused here, the stored form stays as it is.
  if (text.find(kBuddyFieldSeparator) != std::string_view::npos)
    return "A nickname cannot contain the characters \" \\ \" in a row.";
  if (text.ends_with(kBuddyFieldSeparator.substr(0, 2)))
    return "A nickname cannot end in the characters \" \\ (a double quote, then a backslash).";
  if (text.find_first_of("\r\n") != std::string_view::npos) return "A nickname cannot contain a line break.";
  if (text.find("\\r\\n") != std::string_view::npos) return "A nickname cannot contain the characters \\r\\n in a row.";
  if (text.size() > kMaxBuddyNicknameLength)
    return "A nickname can be at most " + std::to_string(kMaxBuddyNicknameLength) + " characters long.";
  return {};
}

void BuddyRecord::SetNickname(int i, std::string text, int type) {
  if (i < 0 || i >= kBuddyNicknames) return;
  nicknames[i] = std::move(text);
  matchTypes[i] = static_cast<uint8_t>(type & 7);
  BuddyUpperInto(nicknames[i], m_upper[i]);
  ++g_buddyNicknameGeneration;
}

void BuddyRecord::RefreshMatchCache() {
  for (int i = 0; i < kBuddyNicknames; ++i) BuddyUpperInto(nicknames[i], m_upper[i]);
  ++g_buddyNicknameGeneration;
}

uint32_t BuddyRecord::StoredFlags() const {
  uint32_t flags = otherFlags & ~kOwnedNewBits;
  for (int i = 0; i < kBuddyNicknames; ++i) flags |= uint32_t(matchTypes[i] & 7) << (4 * i + 3);
  flags |= uint32_t(group & 7) << kBuddyGroupShift;
  return flags | kBuddyGroupMarker;
}

void BuddyRecord::ApplyStoredFlags(uint32_t flags) {
  for (int i = 0; i < kBuddyNicknames; ++i) matchTypes[i] = static_cast<uint8_t>((flags >> (4 * i + 3)) & 7);
  if (flags & kBuddyGroupMarker) {
    group = static_cast<int>((flags >> kBuddyGroupShift) & 7);
    otherFlags = flags & ~kOwnedNewBits;
  } else {
    // An older value: the group shares bits 13-15 with the types, as it always did.
    group = static_cast<int>((flags >> kBuddyOldGroupShift) & 7);
    otherFlags = flags & ~kOwnedOldBits & ~kBuddyFlagTrackerConfirmed;
  }
  trackerConfirmed = false;
}
