#pragma once
// Checks shared by the targets whose bytes become the pending command (an
// orv:// link, the hand-over from a second copy): what the main tick makes of
// the command and what the main window makes of its address.
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "core/Address.h"
#include "core/LinkPassword.h"
#include "mainwin/PendingCommand.h"
#include "platform/Resolver.h"

namespace pending_link_check {

inline bool HasControl(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// Answers host names the way a name service would (letters, digits, "-", "."
// and "_" only), with an address picked by the name's length: loopback, or
// one of the addresses no server can have.
class NameService final : public Resolver {
 public:
  std::optional<uint32_t> ResolveIPv4(const std::string& host) override {
    if (host.empty()) return std::nullopt;
    for (unsigned char c : host)
      if (!std::isalnum(c) && c != '-' && c != '.' && c != '_') return std::nullopt;
    // Network byte order: the first octet first in memory.
    static const uint32_t answers[] = {0x0100007F, 0x00000000, 0x010000E0, 0xFFFFFFFF, 0x0302017F, 0x0A000000};
    return answers[host.size() % (sizeof answers / sizeof answers[0])];
  }
  std::optional<uint32_t> LocalAddress() override { return 0x0100007F; }
};

// The address as the main window reads it: at once, then through a look-up.
inline void CheckAddress(const std::string& address, Resolver* resolver) {
  std::string normalized;
  uint32_t ip = 0;
  int port = 0;
  bool host = false;
  if (!ParseServerAddress(address, &normalized, &ip, &port, &host, kDefaultGamePort, true, resolver)) return;
  Check(IsServerAddress(ip, port));
  Check(normalized == FormatPackedAddress(ip));
  if (!host) return;
  const std::string dynamic = DynamicHostText(address, port);
  Check(!HasControl(dynamic) && dynamic.find(' ') == std::string::npos);
}

// A pending command through the tick's split and the window's address reading.
inline void CheckPendingCommand(const std::string& command) {
  const PendingLink link = ReadPendingCommand(command);
  switch (link.kind) {
    case PendingLink::Activate:
      return;
    case PendingLink::Refused:
      Check(!IsSafeLinkPassword(command.substr(0, command.rfind('@'))));
      Check(link.password.empty() && link.address.empty());
      return;
    case PendingLink::Open:
      break;
  }
  Check(IsSafeLinkPassword(link.password) && !HasControl(link.password));
  Check(link.password.find('"') == std::string::npos);
  // Password and address are the command's own two pieces, split at the last "@".
  if (command.find('@') == std::string::npos) Check(link.password.empty() && link.address == command);
  else Check(link.password + "@" + link.address == command && link.address.find('@') == std::string::npos);
  NameService names;
  CheckAddress(link.address, nullptr);
  CheckAddress(link.address, &names);
}

}  // namespace pending_link_check
