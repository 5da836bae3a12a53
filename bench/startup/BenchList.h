#pragma once
// The server-list file of the start-up comparison's servers (BenchRows.h),
// every one with a row, as orv-bench-listhome writes it and the list-load
// benchmark reads it.
#include <cstdint>
#include <string>

#include "BenchRows.h"
#include "core/ServerListFile.h"
#include "core/ServerTable.h"
#include "platform/DatagramSocket.h"

namespace bench {

inline std::string ListFileImage(int count) {
  CServerTable table;
  ServerListFile::SaveInput in;
  for (int i = 0; i < count; ++i) {
    ServerRecord* r = table.FindOrAdd(ServerAddress(i), kServerPort,
                                      PackIPv4(127, 1, uint8_t(i >> 8), uint8_t(i & 0xFF)));
    if (!r) continue;
    r->info.hostName = ServerName(i);
    r->maxPlayers = ServerMaxPlayers(i);
    in.viewRows.push_back(r);
  }
  return ServerListFile::Encode(table, in);
}

}  // namespace bench
