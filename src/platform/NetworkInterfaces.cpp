#include "platform/NetworkInterfaces.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

std::vector<NetInterface> ListIPv4Interfaces() {
  std::vector<NetInterface> out;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return out;
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    NetInterface n;
    n.name = i->ifa_name ? i->ifa_name : "";
    n.address = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr;
    n.up = (i->ifa_flags & IFF_UP) != 0;
    n.canBroadcast = (i->ifa_flags & IFF_BROADCAST) != 0;
    n.pointToPoint = (i->ifa_flags & IFF_POINTOPOINT) != 0;
    // The union holds the far end on a point-to-point link.
    if (n.canBroadcast && i->ifa_broadaddr && i->ifa_broadaddr->sa_family == AF_INET)
      n.broadcast = reinterpret_cast<const sockaddr_in*>(i->ifa_broadaddr)->sin_addr.s_addr;
    out.push_back(std::move(n));
  }
  ::freeifaddrs(list);
  return out;
}

std::vector<uint32_t> LocalBroadcastAddresses(const std::vector<NetInterface>& interfaces) {
  std::vector<uint32_t> out;
  for (const NetInterface& n : interfaces) {
    if (!n.up || !n.canBroadcast || n.pointToPoint || n.broadcast == 0) continue;
    if (std::find(out.begin(), out.end(), n.broadcast) == out.end()) out.push_back(n.broadcast);
  }
  return out;
}
