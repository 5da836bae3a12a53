#pragma once
// The servers every program of the start-up comparison shows: the same
// names, addresses and slot counts for orv's list file, the bare Qt window
// and XQF's cache. Loopback addresses only (127.1.x.y); nothing is asked.
#include <string>

namespace bench {

inline std::string ServerName(int i) { return "Bench server " + std::to_string(i) + " | all maps | fast downloads"; }
inline std::string ServerAddress(int i) {
  return "127.1." + std::to_string((i >> 8) & 0xFF) + "." + std::to_string(i & 0xFF);
}
constexpr int kServerPort = 27015;
inline int ServerMaxPlayers(int i) { return 16 + (i % 3) * 8; }

}  // namespace bench
