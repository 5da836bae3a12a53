#include "support/FakeTracker.h"

#include <stdexcept>

#include "players/BuddyTrackerCodec.h"

namespace {

uint32_t LittleU32(std::string_view s, size_t at) {
  return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
         uint32_t(uint8_t(s[at + 3])) << 24;
}

// Positions in the two tables from the seed: add start in the high three
// bits, XOR start in the low five, read as 0 above 16.
void Positions(uint8_t seed, size_t& add, size_t& x) {
  add = seed >> 5;
  x = seed & 0x1F;
  if (x > 16) x = 0;
}

}  // namespace

FakeTracker::FakeTracker(EventLoop& loop) : m_loop(loop) {
  const uint32_t lo = PackIPv4(127, 0, 0, 1);
  if (!m_socket.Open(0, lo) || !m_foreign.Open(0, lo)) throw std::runtime_error("FakeTracker: " + m_socket.LastError());
  m_loop.Watch(m_socket.Fd(), [this] { OnDatagram(); });
}

FakeTracker::~FakeTracker() { m_loop.Unwatch(m_socket.Fd()); }

std::string FakeTracker::BuddyEntry(uint32_t id, int8_t online, uint32_t ip, uint32_t port, const std::string& server,
                                    const std::string& password, const std::string& nick) {
  return U32(id) + static_cast<char>(online) + U32(ip) + U32(port) + '\0' + server + '\0' + "u" + '\0' + password +
         '\0' + nick + '\0';
}

std::string FakeTracker::U32(uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

uint32_t FakeTracker::Checksum(std::string_view payload) {
  // The payload length's low byte, signed, is the number of summed bytes.
  const int8_t count = static_cast<int8_t>(payload.size() % 256);
  uint32_t sum = tracker::kChecksumStart;
  for (int k = 0; k < count; ++k) sum += uint32_t(k) * uint8_t(payload[k]) + tracker::kChecksumAddend;
  return sum ^ tracker::kChecksumMask;
}

std::optional<FakeTracker::Request> FakeTracker::DecodeRequest(std::string_view datagram) {
  if (datagram.size() < 16 || datagram.substr(0, 9) != "orvbuddys") return std::nullopt;
  Request r;
  r.length = datagram.size();
  r.flag = uint8_t(datagram[9]);
  r.seed = uint8_t(datagram[10]);
  size_t add, x;
  Positions(r.seed, add, x);
  std::string plain;
  for (size_t k = 11; k < datagram.size(); ++k) {
    plain += char(uint8_t(uint8_t(datagram[k]) - tracker::kAdd[add]) ^ tracker::kXor[x]);
    add = (add + 1) % tracker::kAdd.size();
    x = (x + 1) % tracker::kXor.size();
  }
  r.payload = plain.substr(0, plain.size() - 4);
  r.letter = r.payload[0];
  r.checksumOk = LittleU32(plain, plain.size() - 4) == Checksum(r.payload);
  return r;
}

std::string FakeTracker::EncodeReply(char letter, uint8_t status, std::string_view payload, uint8_t seed) {
  std::string plain(payload);
  const uint32_t sum = Checksum(payload);
  for (int k = 0; k < 4; ++k) plain += char((sum >> (8 * k)) & 0xFF);
  std::string d = "orvbuddy";
  d += letter;
  d += char(status);
  d += char(seed);
  size_t add, x;
  Positions(seed, add, x);
  for (char c : plain) {
    d += char(uint8_t((uint8_t(c) ^ tracker::kXor[x]) + tracker::kAdd[add]));
    add = (add + 1) % tracker::kAdd.size();
    x = (x + 1) % tracker::kXor.size();
  }
  return d;
}

void FakeTracker::Send(const std::string& datagram, const Endpoint& to, bool foreignPort) {
  if ((to.addr & 0xFF) != 127) return;  // loopback only
  (foreignPort ? m_foreign : m_socket).SendTo(datagram.data(), datagram.size(), to);
}

void FakeTracker::OnDatagram() {
  for (int guard = 0; guard < 256; ++guard) {
    char buf[4096];
    Endpoint from;
    const long n = m_socket.RecvFrom(buf, sizeof buf, from);
    if (n < 0) return;
    std::string d(buf, static_cast<size_t>(n));
    datagrams.push_back(d);
    m_lastSender = from;
    if (d == "ping") {
      ++pings;
      ++m_pingsInRow;
      continue;
    }
    std::optional<Request> r = DecodeRequest(d);
    if (!r) {
      ++undecodable;
      m_pingsInRow = 0;
      continue;
    }
    r->pingsBefore = m_pingsInRow == 3;
    m_pingsInRow = 0;
    requests.push_back(*r);
    if (script)
      for (const std::string& reply : script(*r)) Send(reply, from);
  }
}
