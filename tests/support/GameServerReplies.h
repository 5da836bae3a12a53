#pragma once
// Answers of a game server, built from the wire formats (not from our own
// parsers), for tests, fuzz seeds and benchmarks. Header-only so benchmark
// programs can use it without the test library.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace fake {

struct ServerInfo {
  std::string address = "127.0.0.1:27015";
  std::string hostName = "Loopback Test Server";
  std::string map = "de_dust2";
  std::string gameDir = "cstrike";
  std::string description = "Counter-Strike";
  int players = 5;
  int maxPlayers = 16;
  int protocol = 47;
  char type = 'd';
  char os = 'l';
  bool password = false;
  bool secure = true;
};

struct Player {
  std::string name;
  int32_t frags = 0;
  float seconds = 0;
};

inline const std::string kPrefix("\xFF\xFF\xFF\xFF", 4);

inline void PutU16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
inline void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void PutCString(std::string& s, const std::string& text) {
  s += text;
  s += '\0';
}

// Binary 'm' answer.
inline std::string InfoAnswerM(const ServerInfo& i) {
  std::string s = kPrefix + "m";
  for (const std::string* t : {&i.address, &i.hostName, &i.map, &i.gameDir, &i.description}) PutCString(s, *t);
  s += static_cast<char>(i.players);
  s += static_cast<char>(i.maxPlayers);
  s += static_cast<char>(i.protocol);
  s += i.type;
  s += i.os;
  s += static_cast<char>(i.password ? 1 : 0);
  s += '\0';  // mod flag: what follows is not read
  return s;
}

// "infostringresponse" text answer.
inline std::string InfoAnswerText(const ServerInfo& i) {
  std::string s = kPrefix;
  PutCString(s, "infostringresponse");
  auto kv = [&](const std::string& k, const std::string& v) { s += "\\" + k + "\\" + v; };
  kv("protocol", std::to_string(i.protocol));
  kv("address", i.address);
  kv("players", std::to_string(i.players));
  kv("proxytarget", "0");
  kv("lan", "0");
  kv("max", std::to_string(i.maxPlayers));
  kv("gamedir", i.gameDir);
  kv("description", i.description);
  kv("hostname", i.hostName);
  kv("map", i.map);
  kv("type", std::string(1, i.type));
  kv("password", i.password ? "1" : "0");
  kv("os", std::string(1, i.os));
  kv("secure", i.secure ? "1" : "0");
  s += '\0';
  return s;
}

inline std::string RulesAnswer(const std::vector<std::pair<std::string, std::string>>& rules) {
  std::string s = kPrefix + "E";
  PutU16(s, static_cast<uint16_t>(rules.size()));
  for (const auto& [name, value] : rules) {
    PutCString(s, name);
    PutCString(s, value);
  }
  return s;
}

inline std::string PlayersAnswer(const std::vector<Player>& players) {
  std::string s = kPrefix + "D";
  s += static_cast<char>(players.size());
  uint8_t index = 1;
  for (const Player& p : players) {
    s += static_cast<char>(index++);
    PutCString(s, p.name);
    PutU32(s, static_cast<uint32_t>(p.frags));
    uint32_t bits;
    std::memcpy(&bits, &p.seconds, 4);
    PutU32(s, bits);
  }
  return s;
}

inline std::string PingAnswer() { return kPrefix + "j" + std::string(1, '\0'); }

// Splits an answer into `parts` datagrams: FE FF FF FF, id, index/count byte, payload.
inline std::vector<std::string> Split(const std::string& answer, uint32_t id, int parts) {
  std::vector<std::string> out;
  const size_t chunk = (answer.size() + parts - 1) / parts;
  for (int i = 0; i < parts; ++i) {
    std::string s("\xFE\xFF\xFF\xFF", 4);
    PutU32(s, id);
    s += static_cast<char>((i << 4) | parts);
    s += answer.substr(std::min(answer.size(), i * chunk), chunk);
    out.push_back(s);
  }
  return out;
}

struct Identity {
  std::string name;
  int frags = 0;
  int ping = 50;
  uint32_t wonId = 0;
  uint16_t userId = 0;
  int team = 1;
};

// Friends plug-in text: "HLSVfriends", the "srv_os " string, player records, "end".
inline std::string FriendsAnswer(const std::vector<Identity>& players) {
  std::string s;
  PutCString(s, "HLSVfriends");
  PutCString(s, "srv_os linux");
  s += "header\n";
  for (const Identity& p : players) {
    s += "plr\n";
    s += "name " + p.name + "\n";
    s += "wid " + std::to_string(p.wonId) + "\n";
    s += "svr_uid " + std::to_string(p.userId) + "\n";
    s += "ping " + std::to_string(p.ping) + "\n";
    s += "team " + std::to_string(p.team) + "\n";
    s += "frags " + std::to_string(p.frags) + "\n";
    s += "addr 127.0.0.1\n";
  }
  s += "end\n";
  s += '\0';
  return s;
}

// Pellux status answer for a server on `gamePort`.
inline std::string PelluxAnswer(int gamePort, bool secondFormat, const std::vector<Identity>& players) {
  std::string s = "LOGFWD -:" + std::to_string(gamePort);
  s += ' ';
  s += kPrefix;
  PutCString(s, "Pellux: StatusResponse");  // 23 bytes
  if (secondFormat) {
    s += '\x01';
    s += '\xF4';
  } else {
    s += '\xF4';
    s += '\x01';
  }
  while (s.size() < s.find("Pellux") + (secondFormat ? 30 : 29)) s += '\0';
  s += static_cast<char>(players.size());
  s += '\0';
  for (const Identity& p : players) {
    PutCString(s, p.name);
    PutU16(s, static_cast<uint16_t>(p.frags));
    PutU16(s, p.userId);
    PutU16(s, 0);
    PutU32(s, p.wonId);
    PutU16(s, static_cast<uint16_t>(p.ping));
    PutU16(s, 7);  // value A
    s += static_cast<char>(p.team);
    PutCString(s, "STEAM_0:0:1");
    if (!secondFormat) PutU16(s, 9);  // value B
    s += '\0';                        // flag
    s += '\0';
  }
  return s;
}

}  // namespace fake
