#include "players/BuddyTrackerCodec.h"

namespace tracker {

uint32_t Checksum(std::string_view payload) {
  uint32_t sum = kChecksumStart;
  const int count = static_cast<int8_t>(static_cast<uint8_t>(payload.size() & 0xFF));
  for (int k = 0; k < count && static_cast<size_t>(k) < payload.size(); ++k)
    sum += static_cast<uint32_t>(k) * static_cast<uint8_t>(payload[k]) + kChecksumAddend;
  return sum ^ kChecksumMask;
}

namespace {

struct Cursor {
  size_t i, j;
  explicit Cursor(uint8_t seed) : i(seed >> 5), j(seed & 31) {
    if (j >= kXor.size()) j = 0;
  }
  void Next() {
    i = i + 1 == kAdd.size() ? 0 : i + 1;
    j = j + 1 == kXor.size() ? 0 : j + 1;
  }
};

void AppendU32(std::string& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
}

uint32_t ReadU32(std::string_view s, size_t at) {
  uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v |= uint32_t(static_cast<uint8_t>(s[at + k])) << (8 * k);
  return v;
}

}  // namespace

void Scramble(std::string& bytes, size_t from, uint8_t seed) {
  Cursor c(seed);
  for (size_t k = from; k < bytes.size(); ++k, c.Next())
    bytes[k] = static_cast<char>(static_cast<uint8_t>((static_cast<uint8_t>(bytes[k]) ^ kXor[c.j]) + kAdd[c.i]));
}

void Unscramble(std::string& bytes, size_t from, uint8_t seed) {
  Cursor c(seed);
  for (size_t k = from; k < bytes.size(); ++k, c.Next())
    bytes[k] = static_cast<char>(static_cast<uint8_t>((static_cast<uint8_t>(bytes[k]) - kAdd[c.i])) ^ kXor[c.j]);
}

uint8_t SeedForTime(int64_t seconds, uint32_t& generator) {
  generator = static_cast<uint32_t>(seconds) ^ (generator * 2654435761u);
  auto next = [&generator] {
    generator = generator * 1103515245u + 12345u;
    return (generator >> 16) & 0x7FFF;
  };
  const int xorStart = static_cast<int>(next() % kXor.size());
  const int addStart = static_cast<int>(next() % 8);
  return MakeSeed(addStart, xorStart);
}

std::optional<std::string> EncodeRequest(std::string_view payload, uint8_t flag, uint8_t seed) {
  if (payload.size() + 10 > kMaxPacketBytes) return std::nullopt;
  std::string d(kRequestTag);
  d += static_cast<char>(flag);
  d += static_cast<char>(seed);
  d.append(payload);
  AppendU32(d, Checksum(payload));
  Scramble(d, 11, seed);
  return d;
}

std::optional<Reply> DecodeReply(std::string_view datagram) {
  if (datagram.size() < kMinReplyBytes || !datagram.starts_with(kReplyTag)) return std::nullopt;
  std::string bytes(datagram);
  const uint8_t seed = static_cast<uint8_t>(bytes[10]);
  Unscramble(bytes, 11, seed);
  const size_t payloadSize = bytes.size() - kFrameBytes;
  std::string_view payload = std::string_view(bytes).substr(11, payloadSize);
  if (ReadU32(bytes, 11 + payloadSize) != Checksum(payload)) return std::nullopt;
  Reply r;
  r.letter = bytes[8];
  r.status = static_cast<uint8_t>(bytes[9]);
  r.bytes = bytes.substr(0, 10);
  r.bytes.append(payload);
  return r;
}

std::optional<RequestView> DecodeRequest(std::string_view datagram) {
  if (datagram.size() < kFrameBytes + 1 || !datagram.starts_with(kRequestTag)) return std::nullopt;
  std::string bytes(datagram);
  RequestView r;
  r.flag = static_cast<uint8_t>(bytes[9]);
  r.seed = static_cast<uint8_t>(bytes[10]);
  Unscramble(bytes, 11, r.seed);
  r.payload = bytes.substr(11, bytes.size() - kFrameBytes);
  r.checksumOk = ReadU32(bytes, bytes.size() - 4) == Checksum(r.payload);
  return r;
}

std::string EncodeReply(char letter, uint8_t status, std::string_view payload, uint8_t seed) {
  std::string d(kReplyTag);
  d += letter;
  d += static_cast<char>(status);
  d += static_cast<char>(seed);
  d.append(payload);
  AppendU32(d, Checksum(payload));
  Scramble(d, 11, seed);
  return d;
}

}  // namespace tracker
