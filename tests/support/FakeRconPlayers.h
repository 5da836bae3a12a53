#pragma once
// Player scripts for the fake rcon server: a full 32-slot server whose status
// reply takes three 'l' packets, with one bot that has no address.
#include <string>

#include "support/FakeRconServer.h"

inline void UseThirtyTwoPlayers(FakeRconServer& server) {
  server.players.clear();
  for (int i = 1; i <= 31; ++i) {
    FakeRconServer::Player p;
    p.name = "Player" + std::to_string(i);
    p.userId = 100 + i;
    p.uniqueId = std::to_string(500000 + i);
    p.frags = i % 7;
    p.time = std::to_string(i) + ":0" + std::to_string(i % 10);
    p.ping = 20 + i;
    p.loss = i % 3;
    p.address = "127.0.1." + std::to_string(i) + ":27005";
    server.players.push_back(p);
  }
  server.players.push_back({"[BOT] Fred", 140, "BOT", 2, "05:00", 0, 0, ""});
  server.packetSize = 800;  // the reply then takes three packets
}
