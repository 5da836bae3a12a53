#include "support/FakeRconServer.h"

#include <algorithm>
#include <cstdio>

#include "platform/Clock.h"

namespace {
const uint32_t kLoopback = PackIPv4(127, 0, 0, 1);
const std::string kPrefix("\xFF\xFF\xFF\xFF", 4);

bool EndpointLess(const Endpoint& a, const Endpoint& b) {
  return a.addr != b.addr ? a.addr < b.addr : a.port < b.port;
}

std::string FirstWord(const std::string& s) { return s.substr(0, s.find(' ')); }

// The time column of the ban lists: "%.3f min" or "permanent".
std::string BanTime(double minutes) {
  if (minutes <= 0) return "permanent\n";
  char text[40];
  std::snprintf(text, sizeof text, "%.3f min\n", minutes);
  return text;
}

std::string Quoted(const std::string& name, const std::string& value) {
  return "\"" + name + "\" is \"" + value + "\"\n";
}

void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Splits printed output at line ends into pieces of at most `size` bytes.
std::vector<std::string> Pieces(const std::string& text, size_t size) {
  std::vector<std::string> out;
  std::string piece;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    std::string line = text.substr(start, end - start);
    start = end;
    while (!line.empty()) {
      if (piece.size() + line.size() > size && !piece.empty()) out.push_back(std::move(piece)), piece.clear();
      const size_t take = std::min(line.size(), size);
      piece += line.substr(0, take);
      line.erase(0, take);
    }
  }
  if (!piece.empty()) out.push_back(piece);
  return out;
}
}  // namespace

FakeRconServer::FakeRconServer(EventLoop& loop, const Clock& clock, std::string pw, uint16_t port)
    : password(std::move(pw)), m_loop(loop), m_clock(clock), m_challenges(EndpointLess) {
  m_socket.Open(port, kLoopback);
  m_other.Open(0, kLoopback);
  m_pellux.Open(0, kLoopback);
  m_loop.Watch(m_socket.Fd(), [this] { OnDatagram(); });
  m_loop.Watch(m_pellux.Fd(), [this] {
    char buf[2048];
    Endpoint from;
    const long n = m_pellux.RecvFrom(buf, sizeof buf, from);
    if (n >= 0) pelluxReceived.emplace_back(buf, static_cast<size_t>(n));
  });
}

FakeRconServer::~FakeRconServer() {
  m_loop.Unwatch(m_pellux.Fd());
  m_loop.Unwatch(m_socket.Fd());
}

bool FakeRconServer::SendPelluxRaw(const std::string& text) {
  if (logTarget.addr == 0 || !pelluxForwarding) return false;
  const std::string d = "LOGFWD -:" + std::to_string(Port()) + std::string(1, '\0') + kPrefix + text + std::string(1, '\0');
  return m_pellux.SendTo(d.data(), d.size(), logTarget) > 0;
}

bool FakeRconServer::SendPelluxLine(const std::string& text) {
  return SendPelluxRaw("log L 12/14/2026 - 20:00:00: " + text + "\n");
}

void FakeRconServer::OnDatagram() {
  char buf[8192];
  Endpoint from;
  const long n = m_socket.RecvFrom(buf, sizeof buf, from);
  if (n < 0) return;
  std::string data(buf, static_cast<size_t>(n));
  received.push_back(data);
  if (!faults.silence) Handle(data, from);
}

void FakeRconServer::Handle(const std::string& data, const Endpoint& from) {
  if (data.size() < 5 || data.compare(0, 4, kPrefix) != 0) return;
  // One command per datagram: the text ends at its zero byte or line feed.
  std::string text = data.substr(4);
  text = text.substr(0, text.find('\0'));
  text = text.substr(0, text.find('\n'));
  if (text == "ping") {
    if (faults.dropCommands.count("ping")) return;
    SendDatagrams({kPrefix + pingAnswer}, from);
    return;
  }
  if (text == "challenge rcon") {
    if (faults.dropCommands.count("challenge")) return;
    uint32_t& c = m_challenges[from];
    if (c == 0) c = m_nextChallenge += 7919;
    SendDatagrams({kPrefix + "challenge rcon " + std::to_string(c) + "\n"}, from);
    return;
  }
  if (text.compare(0, 5, "rcon ") != 0) {
    if (queryAnswers) SendDatagrams(queryAnswers(text), from);
    return;
  }
  // rcon <challenge> "<password>" <command>
  const size_t space = text.find(' ', 5);
  if (space == std::string::npos) return;
  const std::string challengeText = text.substr(5, space - 5);
  std::string pw, command;
  size_t rest = space + 1;
  if (rest < text.size() && text[rest] == '"') {
    const size_t close = text.find('"', rest + 1);
    if (close == std::string::npos) return;
    pw = text.substr(rest + 1, close - rest - 1);
    rest = close + 1;
  } else {
    const size_t end = text.find(' ', rest);
    pw = text.substr(rest, end == std::string::npos ? std::string::npos : end - rest);
    rest = end == std::string::npos ? text.size() : end;
  }
  while (rest < text.size() && text[rest] == ' ') ++rest;
  command = text.substr(rest);

  const int64_t now = m_clock.MonotonicMs();
  auto banned = m_bannedUntil.find(from.addr);
  if (banned != m_bannedUntil.end() && now < banned->second) {
    Reply("You have been banned from this server.\n", from);
    return;
  }
  // The engine keys challenges by address: a second socket of the same
  // client (the log socket) may use the challenge its first one got.
  bool known = false;
  for (const auto& [who, c] : m_challenges)
    if (who.addr == from.addr && std::to_string(c) == challengeText) known = true;
  if (!known || faults.badChallenge) {
    Reply(staleChallengeReply, from);
    return;
  }
  if (pw != password) {
    if (++m_failures[from.addr] >= maxFailures) {
      m_failures[from.addr] = 0;
      m_bannedUntil[from.addr] = now + banMs;
      Reply("You have been banned from this server.\n", from);
    } else {
      Reply("Bad rcon_password.\n", from);
    }
    return;
  }
  m_failures[from.addr] = 0;
  commands.push_back(command);
  if (faults.drop || faults.dropCommands.count(FirstWord(command))) return;
  if (FirstWord(command) == "maps" && !scripted.count(command) && !scripted.count("maps")) {
    for (const std::string& part : MapsAnswer()) Reply(part, from);
    return;
  }
  m_commandFrom = from;
  const std::string answer = Answer(command);
  if (!answer.empty()) Reply(answer, from);
}

void FakeRconServer::NewChallenges() {
  m_challenges.clear();
  m_nextChallenge += 104729;
}

std::vector<std::string> FakeRconServer::MapsAnswer() const {
  std::string fs = "Dir:  maps\n-------------\n";
  for (const std::string& m : mapList) fs += "(fs) maps/" + m + ".bsp\n";
  std::string pak;
  for (const std::string& m : pakMaps) pak += "(pak) maps/" + m + ".bsp\n";
  if (pak.empty()) return {fs};
  return {fs, pak};
}

std::string FakeRconServer::StatusText() const {
  std::string s = "hostname:  " + hostName + "\n";
  s += "version :  " + version + "\n";
  s += "tcp/ip  :  127.0.0.1:" + std::to_string(Port()) + "\n";
  s += "map     :  " + map + " at: 0 x, 0 y, 0 z\n";
  s += "players :  " + std::to_string(players.size()) + " active (32 max)\n\n";
  s += "#      name userid uniqueid frag time ping loss adr\n";
  int slot = 1;
  for (const Player& p : players) {
    char line[256];
    std::snprintf(line, sizeof line, "#%2d \"%s\" %d %s %d %s %d %d %s\n", slot++, p.name.c_str(), p.userId,
                  p.uniqueId.c_str(), p.frags, p.time.c_str(), p.ping, p.loss, p.address.c_str());
    s += line;
  }
  s += std::to_string(players.size()) + " users\n";
  return s;
}

std::string FakeRconServer::Answer(const std::string& command) {
  if (auto it = scripted.find(command); it != scripted.end()) return it->second;
  const std::string word = FirstWord(command);
  if (auto it = scripted.find(word); it != scripted.end()) return it->second;
  const std::string arg = command.size() > word.size() ? command.substr(word.size() + 1) : std::string();

  if (word == "status" || word == "stat") return StatusText();
  if (word == "log") {
    if (arg == "on") {
      logging = true;
      return "Server logging data to file logs/L1214000.log\n";
    }
    if (arg == "off") {
      logging = false;
      return "Server logging data to console.\n";
    }
    return std::string("usage:  log < on | off >\n") + (logging ? "currently logging\n" : "not currently logging\n");
  }
  if (command == "pellux addtmp 1 logfwd") {
    logTarget = m_commandFrom;
    pelluxForwarding = true;
    return "Pellux: log forwarding added\n";
  }
  if (word == "logaddress") {
    if (arg.empty()) {
      if (logTarget.addr == 0) return "usage:  logaddress ip port\n";
      std::string t = EndpointText(logTarget);
      return "usage:  logaddress ip port\ncurrent:  " + t + "\n";
    }
    unsigned a, b, c, d, port;
    if (std::sscanf(arg.c_str(), "%u.%u.%u.%u %u", &a, &b, &c, &d, &port) == 5 && a == 127)
      logTarget = Endpoint{PackIPv4(a, b, c, d), static_cast<uint16_t>(port)};
    return "logaddress:  " + arg + "\n";
  }
  if (word == "user") {
    for (const Player& p : players)
      if (std::to_string(p.userId) == arg)
        return "name " + p.name + "\nmodel gsg9\nrate 25000.000000\ncl_updaterate 30\ncl_lw 1\n";
    return "User not in server.\n";
  }
  if (word == "maps") {
    std::string s;
    for (const std::string& part : MapsAnswer()) s += part;
    return s;
  }
  if (word == "listip") {
    std::string s = "IP filter list:\n";
    for (const Ban& b : bannedIps) {
      unsigned o[4] = {};
      std::sscanf(b.key.c_str(), "%u.%u.%u.%u", &o[0], &o[1], &o[2], &o[3]);
      char line[80];
      std::snprintf(line, sizeof line, "%3i.%3i.%3i.%3i : ", o[0], o[1], o[2], o[3]);
      s += line + BanTime(b.minutes);
    }
    return s;
  }
  if (word == "listid") {
    std::string s = "ID filter list: " + std::to_string(bannedIds.size()) + " entries\n";
    int n = 1;
    for (const Ban& b : bannedIds) s += std::to_string(n++) + " " + b.key + " : " + BanTime(b.minutes);
    return s;
  }
  if (word == "addip" || word == "banid") {
    double minutes = 0;
    char key[64] = {};
    if (std::sscanf(arg.c_str(), "%lf %63s", &minutes, key) == 2)
      (word == "addip" ? bannedIps : bannedIds).push_back(Ban{key, minutes});
    return {};
  }
  if (word == "removeip" || word == "removeid") {
    std::vector<Ban>& list = word == "removeip" ? bannedIps : bannedIds;
    for (auto it = list.begin(); it != list.end(); ++it) {
      unsigned a[4], b[4];
      const bool same = word == "removeip" && std::sscanf(arg.c_str(), "%u.%u.%u.%u", &a[0], &a[1], &a[2], &a[3]) == 4 &&
                                std::sscanf(it->key.c_str(), "%u.%u.%u.%u", &b[0], &b[1], &b[2], &b[3]) == 4
                            ? std::equal(a, a + 4, b)
                            : it->key == arg;
      if (!same) continue;
      list.erase(it);
      return word == "removeip" ? "removeip:  filter removed for " + arg + "\n" : "removeid:  filter removed for " + arg + "\n";
    }
    return word == "removeip" ? "removeip:  couldn't find " + arg + ".\n" : "removeid:  couldn't find " + arg + "\n";
  }
  if (auto it = cvars.find(word); it != cvars.end()) {
    if (arg.empty()) return Quoted(word, it->second);
    it->second = arg;
    return {};
  }
  return {};
}

void FakeRconServer::Reply(const std::string& text, const Endpoint& to) {
  std::string body = text;
  if (faults.oversize && body.size() < 4100) body.resize(4100, ' ');
  std::vector<std::string> datagrams;
  if (splitLongReplies && body.size() > packetSize) {
    // One reply in several FE parts: id, index in the high nibble, count in the low one.
    const std::string whole = kPrefix + "l" + body + std::string(1, '\0');
    const std::vector<std::string> pieces = Pieces(whole, packetSize);
    const int count = static_cast<int>(pieces.size());
    for (int i = 0; i < count; ++i) {
      std::string d("\xFE\xFF\xFF\xFF", 4);
      PutU32(d, splitId);
      d += static_cast<char>((i << 4) | count);
      datagrams.push_back(d + pieces[i]);
    }
    ++splitId;
  } else {
    for (const std::string& piece : Pieces(body, faults.oversize ? 8000 : packetSize))
      datagrams.push_back(kPrefix + "l" + piece + std::string(1, '\0'));
  }
  SendDatagrams(std::move(datagrams), to);
}

void FakeRconServer::SendDatagrams(std::vector<std::string> datagrams, const Endpoint& to) {
  if (faults.reorder) std::reverse(datagrams.begin(), datagrams.end());
  DatagramSocket& from = faults.otherPort ? m_other : m_socket;
  for (const std::string& d : datagrams) {
    from.SendTo(d.data(), d.size(), to);
    if (faults.duplicate) from.SendTo(d.data(), d.size(), to);
  }
}

bool FakeRconServer::SendLogLine(const std::string& text, bool forwarded) {
  if (logTarget.addr == 0) return false;
  std::string d = kPrefix + "log L 12/14/2026 - 20:00:00: " + text + "\n" + std::string(1, '\0');
  if (forwarded) d = "LOGFWD -:" + std::to_string(Port()) + std::string(1, '\0') + d;
  return m_socket.SendTo(d.data(), d.size(), logTarget) > 0;
}

void FakeRconServer::SendRaw(const std::string& bytes, const Endpoint& to, bool fromOtherPort) {
  (fromOtherPort ? m_other : m_socket).SendTo(bytes.data(), bytes.size(), to);
}
