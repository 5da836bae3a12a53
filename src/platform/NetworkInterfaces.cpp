#include "platform/NetworkInterfaces.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <arpa/inet.h>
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
    if (i->ifa_netmask && i->ifa_netmask->sa_family == AF_INET)
      n.netmask = reinterpret_cast<const sockaddr_in*>(i->ifa_netmask)->sin_addr.s_addr;
    out.push_back(std::move(n));
  }
  ::freeifaddrs(list);
  return out;
}

namespace {

uint32_t NetworkBroadcast(const NetInterface& n) {
  if (!n.up || !n.canBroadcast || n.pointToPoint) return 0;
  if (n.broadcast != 0 && n.broadcast != n.address) return n.broadcast;
  // A /31 or /32 has no broadcast address of its own.
  const uint32_t hosts = ~ntohl(n.netmask);
  if (n.netmask == 0 || hosts < 3) return 0;
  return n.address | htonl(hosts);
}

}  // namespace

std::vector<uint32_t> LocalBroadcastAddresses(const std::vector<NetInterface>& interfaces) {
  std::vector<uint32_t> out;
  for (const NetInterface& n : interfaces) {
    const uint32_t broadcast = NetworkBroadcast(n);
    if (broadcast != 0 && std::find(out.begin(), out.end(), broadcast) == out.end()) out.push_back(broadcast);
  }
  return out;
}
