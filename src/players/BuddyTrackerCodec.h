#pragma once
// The buddy tracker's datagram format: tag, flag or letter and status, seed,
// scrambled payload and scrambled checksum. The tables and checksum values are
// this program's own constants, shared with the tracker; they hide the bytes
// from casual view and nothing more (no secret, no setting).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tracker {

inline constexpr std::string_view kRequestTag = "orvbuddys";  // 9 bytes
inline constexpr std::string_view kReplyTag = "orvbuddy";     // 8 bytes, then the letter
inline constexpr std::string_view kPing = "ping";
inline constexpr int kDefaultPort = 28125;
// Tag (9) + flag + seed + payload + checksum (4): a datagram is payload + 15.
inline constexpr size_t kFrameBytes = 15;
inline constexpr size_t kMinReplyBytes = 15;
// A request packet (payload + 10) longer than this is not sent.
inline constexpr size_t kMaxPacketBytes = 2000;
inline constexpr int kPingPauseMs = 10;

// Byte i of the scrambled area is (b XOR kXor[j]) + kAdd[i]; i and j advance
// per byte and wrap at the table ends. The seed holds i's start in its high
// three bits and j's in its low five (a start over 16 is read as 0).
inline constexpr std::array<uint8_t, 17> kXor = {0x5B, 0xC3, 0x1E, 0x96, 0x27, 0xE8, 0x74, 0x0D, 0xB1,
                                                 0x4A, 0xD9, 0x62, 0x3F, 0xA5, 0x88, 0x17, 0xF0};
inline constexpr std::array<uint8_t, 23> kAdd = {0x11, 0x9E, 0x35, 0xC7, 0x6A, 0x02, 0xDB, 0x48,
                                                 0x83, 0x2C, 0xF5, 0x57, 0xBE, 0x19, 0x70, 0xA4,
                                                 0x0B, 0xE2, 0x4D, 0x96, 0x38, 0xCF, 0x61};
// Checksum: start value, plus k * byte[k] + kChecksumAddend per summed byte,
// then XOR kChecksumMask. The number of summed bytes is the payload length's
// low byte read as a signed 8-bit number (none when it is not 1-127): the
// tracker computes it so, and parsers never rely on it.
inline constexpr uint32_t kChecksumStart = 0x6F727642u;
inline constexpr uint32_t kChecksumMask = 0xA5C3E10Fu;
inline constexpr uint32_t kChecksumAddend = 0x2Bu;

uint32_t Checksum(std::string_view payload);
inline constexpr uint8_t MakeSeed(int addStart, int xorStart) {
  return static_cast<uint8_t>(((addStart & 7) << 5) | (xorStart & 31));
}
// Scrambles or unscrambles `bytes` from offset `from` to the end.
void Scramble(std::string& bytes, size_t from, uint8_t seed);
void Unscramble(std::string& bytes, size_t from, uint8_t seed);
// The seed for a datagram sent at wall-clock second `seconds`: a small
// generator seeded with the time, add start below 8, XOR start below 17.
uint8_t SeedForTime(int64_t seconds, uint32_t& generator);

// The whole request datagram for a payload that starts with its letter;
// nothing when the packet would be longer than kMaxPacketBytes.
std::optional<std::string> EncodeRequest(std::string_view payload, uint8_t flag, uint8_t seed);

struct Reply {
  char letter = 0;
  uint8_t status = 0;
  // The unscrambled reply as the handlers read it: the 10 header bytes, then
  // the payload (so payload offset k is datagram offset 10 + k).
  std::string bytes;
  std::string_view Payload() const { return std::string_view(bytes).substr(10); }
};
// Checks tag, length and checksum; nothing for anything malformed.
std::optional<Reply> DecodeReply(std::string_view datagram);
// For tools: a request read back (tag, length; the checksum is reported).
struct RequestView {
  uint8_t flag = 0;
  uint8_t seed = 0;
  std::string payload;  // letter first
  bool checksumOk = false;
};
std::optional<RequestView> DecodeRequest(std::string_view datagram);
// For tests and tools: a reply datagram as the tracker would send it.
std::string EncodeReply(char letter, uint8_t status, std::string_view payload, uint8_t seed);

}  // namespace tracker
