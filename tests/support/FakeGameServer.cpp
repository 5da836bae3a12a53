#include "support/FakeGameServer.h"

#include <algorithm>

FakeGameServer::FakeGameServer(EventLoop& loop, uint32_t addr, uint16_t port) : m_loop(loop), m_addr(addr) {
  if (!m_socket.Open(port, addr)) return;
  m_other.Open(0, addr);
  m_pellux.Open(0, addr);
  const std::string text = EndpointText(Address());
  info.address = text;
  m_loop.Watch(m_socket.Fd(), [this] { OnGameRequest(); });
  m_loop.Watch(m_pellux.Fd(), [this] { OnPelluxRequest(); });
}

FakeGameServer::~FakeGameServer() {
  if (!m_socket.IsOpen()) return;
  m_loop.Unwatch(m_socket.Fd());
  m_loop.Unwatch(m_pellux.Fd());
}

std::vector<std::string> FakeGameServer::AnswerFor(const std::string& request) {
  auto split = [&](const std::string& answer, int parts) {
    if (parts <= 1) return std::vector<std::string>{answer};
    return fake::Split(answer, splitId++, parts);
  };
  if (request == "ping") return {fake::PingAnswer()};
  if (request == "infostring") return {behaviour.textInfo ? fake::InfoAnswerText(info) : fake::InfoAnswerM(info)};
  if (request == "rules") return split(fake::RulesAnswer(rules), behaviour.rulesParts);
  if (request == "players") return split(fake::PlayersAnswer(players), behaviour.playersParts);
  if (request == "friends" && behaviour.friends) return {fake::FriendsAnswer(identities)};
  return {};
}

void FakeGameServer::OnGameRequest() {
  char buf[2048];
  Endpoint from;
  const long n = m_socket.RecvFrom(buf, sizeof buf, from);
  if (n < 0) return;
  std::string data(buf, static_cast<size_t>(n));
  std::string name = "?";
  if (data.size() > 4 && data.compare(0, 4, fake::kPrefix) == 0) name = std::string(data.c_str() + 4);
  m_requests.push_back(name);
  if (behaviour.drop.count(name)) return;
  Deliver(AnswerFor(name), from, behaviour.wrongPort ? m_other : m_socket);
}

void FakeGameServer::OnPelluxRequest() {
  char buf[2048];
  Endpoint from;
  const long n = m_pellux.RecvFrom(buf, sizeof buf, from);
  if (n < 0) return;
  m_lastPellux.assign(buf, static_cast<size_t>(n));
  m_requests.push_back("pellux");
  if (behaviour.drop.count("pellux")) return;
  Deliver({fake::PelluxAnswer(Port(), behaviour.pelluxSecondFormat, identities)}, from, m_pellux);
}

void FakeGameServer::Deliver(std::vector<std::string> datagrams, const Endpoint& to, DatagramSocket& from) {
  if (behaviour.reverse) std::reverse(datagrams.begin(), datagrams.end());
  for (std::string& d : datagrams) {
    if (behaviour.truncateTo && d.size() > behaviour.truncateTo) d.resize(behaviour.truncateTo);
    if (behaviour.hold)
      m_held.push_back(Held{d, to, &from});
    else
      from.SendTo(d.data(), d.size(), to);
  }
}

void FakeGameServer::Release() {
  std::vector<Held> held = std::move(m_held);
  m_held.clear();
  if (behaviour.reverse) std::reverse(held.begin(), held.end());
  for (const Held& h : held) h.from->SendTo(h.bytes.data(), h.bytes.size(), h.to);
}
