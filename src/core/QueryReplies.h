#pragma once
// Requests and answer parsers of the game's connectionless query protocol.
// Every parser reads only inside the bytes it is given; what is malformed or
// truncated is dropped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ServerRecord.h"

// Pending-answer bits of a query.
namespace QueryPending {
constexpr uint32_t kPing = 0x01;
constexpr uint32_t kInfo = 0x02;
constexpr uint32_t kPlayers = 0x04;
constexpr uint32_t kRules = 0x08;
constexpr uint32_t kFirstAnswer = 0x10;
constexpr uint32_t kFriends = 0x20;
constexpr uint32_t kPellux = 0x40;
constexpr uint32_t kQStatus = 0x80;  // other game dialects; never set
constexpr uint32_t kUStatus = 0x100;
}  // namespace QueryPending

// Status-bar words of the pending bits, in the status bar's order.
std::string PendingWords(uint32_t pending);

struct RulePair {
  std::string name;
  std::string value;
};
constexpr size_t kRulesTableSize = 200;

// FF FF FF FF, the payload and its NUL.
std::string BuildQueryRequest(std::string_view payload);
// Pellux status request for a server on `gamePort`; the length byte counts
// "LOGFWD -:", the port's digits and the NUL.
std::string BuildPelluxStatusRequest(uint32_t gamePort, bool secondFormat);

// 'i' answer: "infostringresponse" and a backslash-separated key/value list.
// Returns false (record untouched) when the datagram is not one.
bool ParseInfoStringResponse(std::string_view datagram, ServerRecord& record);
// Binary 'm' answer. Returns false when the datagram is not one or is cut
// short; a cut-short answer keeps the fields read before the cut.
bool ParseServerInfoAnswer(std::string_view datagram, ServerRecord& record);

// Rules text of an 'E' datagram (bytes 7 on, NUL bytes as line feeds); empty when too short.
std::string RulesTextOf(std::string_view datagram);
// Interprets a rules text (name line, value line, ...) into the record; with
// `shown`, the pairs (at most kRulesTableSize) are appended for the rules list.
void ParseRulesText(std::string_view text, ServerRecord& record, std::vector<RulePair>* shown);
// Seconds of a "mp_timeleft" value as "%02i:%02i".
std::string FormatMinutesSeconds(int64_t seconds);

struct PlayerAnswerRow {
  std::string name;
  int32_t frags = 0;
  std::string time;  // "hh:mm:ss"
};
// 'D' answer: players while their index bytes run 1, 2, 3 ...
std::vector<PlayerAnswerRow> ParsePlayersAnswer(std::string_view datagram);
std::string FormatConnectTime(float seconds);

// One player of the friends plug-in or the Pellux status answer.
struct IdentityRow {
  std::string name;
  std::string frags;
  std::string ping;
  std::string wonId;
  std::string userId;
  std::string team;
  std::string extraA;  // Pellux only
  std::string extraB;
};

// What a non-game datagram means to a query waiting for the friends plug-in.
enum class FriendsText { Ignored, Players, End };
// Finds the text of a friends answer (after "HLSVfriends" and the optional
// "srv_os " string) and classifies it; `text` is set for Players and End.
FriendsText ExamineFriendsDatagram(std::string_view datagram, std::string_view& text);
std::vector<IdentityRow> ParseFriendsText(std::string_view text);

// Pellux status answer; nothing when it is not one for `gamePort`.
std::optional<std::vector<IdentityRow>> ParsePelluxStatus(std::string_view datagram, int32_t gamePort,
                                                          bool secondFormat);
