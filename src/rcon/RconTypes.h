#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Where the one rcon session stands. The value says what the program last
// asked the server for, so replies are routed by it.
using RconSessionState = int32_t;
namespace RconState {
constexpr RconSessionState NoSocket = 0;
constexpr RconSessionState NotConnected = 1;
constexpr RconSessionState Ready = 2;
constexpr RconSessionState Connecting = 3;        // ping and challenge request sent
constexpr RconSessionState WaitChallenge = 4;     // ping answered
constexpr RconSessionState CheckPassword = 5;
constexpr RconSessionState CheckLog = 7;
constexpr RconSessionState CheckLogMessages = 8;
constexpr RconSessionState GettingStatus = 9;
constexpr RconSessionState GettingMaps = 10;
constexpr RconSessionState GettingVars = 11;
constexpr RconSessionState SettingVar = 12;
constexpr RconSessionState GettingBans = 13;
constexpr RconSessionState GettingUser = 15;
constexpr RconSessionState DetectingIp = 17;
constexpr RconSessionState CheckLogAddress = 19;
constexpr RconSessionState SocketFailed = 20;

// The states of the connect sequence (a time-out there ends the session).
constexpr bool IsConnecting(RconSessionState s) {
  return s == Connecting || s == WaitChallenge || s == CheckPassword || s == CheckLog || s == CheckLogMessages ||
         s == CheckLogAddress;
}
}  // namespace RconState

// Why the session ended; read together with state 1.
using RconEndReason = int32_t;
namespace RconReason {
constexpr RconEndReason None = 1;
constexpr RconEndReason Timeout = 2;
constexpr RconEndReason BadPassword = 3;
constexpr RconEndReason Banned = 4;
// The server refused a command that was sent again with a new challenge.
constexpr RconEndReason ChallengeRefused = 5;
}  // namespace RconReason

// A list reply that may still be arriving in further datagrams.
namespace RconPending {
constexpr int32_t None = 2;
constexpr int32_t Maps = 10;
constexpr int32_t Bans = 13;
}  // namespace RconPending

// The longest command text: with the 4-byte prefix and its zero it fills the
// 1024-byte datagram.
constexpr size_t kRconMaxCommand = 1019;

// True when `password` can stand between the double quotes of a command:
// no quote, CR, LF or other control character.
bool IsSafeRconPassword(std::string_view password);
