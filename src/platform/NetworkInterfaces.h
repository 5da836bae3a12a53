#pragma once
// The machine's IPv4 interfaces, as a LAN search needs them: which are up
// and where their local network's broadcasts go.
#include <cstdint>
#include <string>
#include <vector>

struct NetInterface {
  std::string name;
  uint32_t address = 0;    // network byte order
  uint32_t broadcast = 0;  // network byte order; 0 when it has none
  bool up = false;
  bool canBroadcast = false;   // IFF_BROADCAST
  bool pointToPoint = false;   // IFF_POINTOPOINT: the far end, not a network
  uint32_t netmask = 0;        // network byte order; 0 when unknown
};

// Every IPv4 address of every interface, in the system's order.
std::vector<NetInterface> ListIPv4Interfaces();

// The broadcast addresses of the interfaces that are up and can broadcast,
// each once, in order. An address set without a broadcast (`ip addr add
// A/24`) reports none, or its own address: its network's is taken then.
std::vector<uint32_t> LocalBroadcastAddresses(const std::vector<NetInterface>& interfaces);
