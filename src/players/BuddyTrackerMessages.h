#pragma once
// The tracker's requests (payloads, letter first) and bounded readers of its
// replies. Replies are given as tracker::Reply bytes: payload offset k is at
// byte 10 + k.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tracker {

// Options word of a user: bit 0 anybody may add me, bit 1 anybody may see my
// history, bit 2 only authorised users may see it.
struct UserFields {
  uint32_t options = 0;
  std::string email, password, nickname, firstName, lastName, clanName, clanTag;
  std::string birthDate = "0000-00-00";
  std::string country = "  ";  // two letters or two blanks
};

struct SearchFields {
  uint32_t buddyId = 0;  // not 0: the id alone is sent
  std::string email, nickname, firstName, lastName, clanName, clanTag;
  uint8_t ageClass = 0;
  std::string country = "  ";
  bool partial = true;
};

struct StatusServer {
  uint32_t ip = 0;  // first octet in the low byte
  uint16_t port = 0;
  std::string name, map;
  std::string joinPassword;  // only when the record publishes it
};

// 'm' registers; 'o' changes the details of `userId` (with its current password).
std::string RegistrationPayload(const UserFields& user);
std::string ChangeDetailsPayload(uint32_t userId, const std::string& currentPassword, const UserFields& user);
std::string DetailsRequestPayload(uint32_t userId);
std::string LoginPayload(uint32_t userId, uint32_t sequence, const std::string& password);
std::string SearchPayload(const SearchFields& search);
// 'u' asks for authorisation, 'h' adds without.
std::string AddBuddyPayload(bool needsAuthorization, uint32_t ownId, uint32_t otherId, const std::string& password,
                            const std::string& reason);
std::string RemoveBuddyPayload(uint32_t ownId, uint32_t otherId, const std::string& password);
// 'D': the own id, then per answered request the requester id and 1 or 0.
std::string AuthAnswersPayload(uint32_t ownId, const std::string& answers);
void AppendAuthAnswer(std::string& answers, uint32_t requesterId, bool authorized);
// 'B', 'z' without a server; 's', 'w' with one.
std::string StatusPayload(char letter, uint32_t ownId, const std::string& password, const StatusServer* server);
// The flag byte that goes with a request letter.
uint8_t RequestFlag(char letter);

// --- replies ----------------------------------------------------------------------

struct AuthRequest {
  uint32_t requesterId = 0;
  uint32_t flags = 0;  // bit 0: may be added back without authorisation
  std::string reason, nickname;
};
struct AuthRequests {
  uint32_t ownId = 0;
  std::vector<AuthRequest> records;
};
// 'C'. A truncated record ends the list.
std::optional<AuthRequests> ReadAuthRequests(std::string_view payload);

struct BuddyListHeader {
  uint32_t sequence = 0;
  uint32_t total = 0;
  int8_t partCount = 0;
  uint32_t intervalMs = 0;
};
inline constexpr size_t kBuddyListRecordsOffset = 14;  // payload offset of the records
std::optional<BuddyListHeader> ReadBuddyListHeader(std::string_view payload);

struct UserDetails {
  uint32_t userId = 0;
  uint32_t options = 0;
  std::string email, nickname, firstName, lastName, country, clanTag, clanName, birthDate;
  uint32_t age = 0;
};
// 'k'.
std::optional<UserDetails> ReadUserDetails(std::string_view payload);
// 'n', 'p': the user's id.
std::optional<uint32_t> ReadUserId(std::string_view payload);

struct SearchResult {
  uint32_t userId = 0;
  uint8_t flags = 0;  // bit 0: may be added without authorisation
  std::string nickname, email, country, firstName, lastName, clanName, clanTag;
  uint32_t age = 0;
};
struct SearchResults {
  uint32_t total = 0;
  std::vector<SearchResult> records;
};
// 'r' (status not 0). A truncated record ends the list.
std::optional<SearchResults> ReadSearchResults(std::string_view payload);

}  // namespace tracker
