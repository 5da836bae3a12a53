#pragma once
#include <cstdint>
#include <optional>
#include <string>

// Host-name look-ups. Blocking: call from a worker thread, never the UI thread.
class Resolver {
 public:
  virtual ~Resolver() = default;
  // IPv4 address of `host` in network byte order, or nothing.
  virtual std::optional<uint32_t> ResolveIPv4(const std::string& host) = 0;
  // This computer's own address: the first non-loopback IPv4 interface.
  virtual std::optional<uint32_t> LocalAddress() = 0;
};

class SystemResolver final : public Resolver {
 public:
  std::optional<uint32_t> ResolveIPv4(const std::string& host) override;
  std::optional<uint32_t> LocalAddress() override;
};
