#include "support/FakeMaster.h"

#include <stdexcept>

FakeMaster::FakeMaster(EventLoop& loop, std::vector<Endpoint> servers, size_t batchSize)
    : m_loop(loop), m_batchSize(batchSize ? batchSize : 1) {
  for (const Endpoint& e : servers) {
    if ((e.addr & 0xFF) != 127) throw std::invalid_argument("FakeMaster lists loopback addresses only");
    m_servers.push_back(e);
  }
  const uint32_t lo = PackIPv4(127, 0, 0, 1);
  if (!m_socket.Open(0, lo) || !m_other.Open(0, lo)) throw std::runtime_error("FakeMaster: " + m_socket.LastError());
  m_loop.Watch(m_socket.Fd(), [this] { OnRequest(); });
}

FakeMaster::~FakeMaster() { m_loop.Unwatch(m_socket.Fd()); }

Endpoint FakeMaster::Address() const { return Endpoint{PackIPv4(127, 0, 0, 1), Port()}; }

size_t FakeMaster::BatchCount() const { return m_servers.empty() ? 1 : (m_servers.size() + m_batchSize - 1) / m_batchSize; }

std::string FakeMaster::BuildBatch(size_t index) const {
  std::string out = "\xFF\xFF\xFF\xFF\x66\x0A";  // header; the client does not look at it
  const uint32_t next = index + 1 < BatchCount() ? static_cast<uint32_t>(index + 1) : 0;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((next >> (8 * i)) & 0xFF));
  for (size_t i = index * m_batchSize; i < m_servers.size() && i < (index + 1) * m_batchSize; ++i) {
    const Endpoint& e = m_servers[i];
    out.append(reinterpret_cast<const char*>(&e.addr), 4);  // network order
    out.push_back(static_cast<char>(e.port >> 8));
    out.push_back(static_cast<char>(e.port & 0xFF));
  }
  return out;
}

void FakeMaster::OnRequest() {
  for (int guard = 0; guard < 64; ++guard) {
    char buf[2048];
    Endpoint from;
    long n = m_socket.RecvFrom(buf, sizeof buf, from);
    if (n < 0) return;
    std::string req(buf, static_cast<size_t>(n));
    m_requests.push_back(req);
    if (m_mode == Mode::Silent || n < 5) continue;
    uint32_t key = 0;
    for (int i = 0; i < 4; ++i) key |= static_cast<uint32_t>(static_cast<uint8_t>(req[1 + i])) << (8 * i);
    if (key >= BatchCount()) continue;
    if (m_mode == Mode::StopAfterFirstBatch && key > 0) continue;
    if (m_mode == Mode::IgnoreFirstAsk && key > 0 && m_keysAsked.insert(key).second) continue;
    std::string reply = BuildBatch(key);
    if (m_mode == Mode::LoopKeys) {
      const uint32_t next = 1 + key % 2;
      for (int i = 0; i < 4; ++i) reply[6 + i] = static_cast<char>(i == 0 ? next : 0);
    }
    if (m_mode == Mode::RepeatKey && key + 1 < BatchCount()) {
      // Answer the same batch twice: the client must add both and keep waiting.
      std::string again = reply;
      again[6] = static_cast<char>(key & 0xFF);
      again[7] = again[8] = again[9] = 0;
      if (key == 0) {
        // A repeated key 0 would end the fetch; repeat only later batches.
      } else {
        m_socket.SendTo(again.data(), again.size(), from);
      }
    }
    DatagramSocket& out = m_mode == Mode::WrongPort ? m_other : m_socket;
    out.SendTo(reply.data(), reply.size(), from);
  }
}
