#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// An IPv4 endpoint. `addr` is the packed address in network byte order (as in
// in_addr.s_addr: the first octet is the lowest byte in memory); `port` is in
// host byte order.
struct Endpoint {
  uint32_t addr = 0;
  uint16_t port = 0;
  bool operator==(const Endpoint&) const = default;
};

// Packs a.b.c.d into network byte order.
constexpr uint32_t PackIPv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  return static_cast<uint32_t>(a) | (static_cast<uint32_t>(b) << 8) | (static_cast<uint32_t>(c) << 16) |
         (static_cast<uint32_t>(d) << 24);
}
std::string EndpointText(const Endpoint& e);  // "a.b.c.d:port"

// Non-blocking IPv4 UDP socket, close-on-exec. Errors keep errno and its text.
class DatagramSocket {
 public:
  DatagramSocket() = default;
  ~DatagramSocket();
  DatagramSocket(const DatagramSocket&) = delete;
  DatagramSocket& operator=(const DatagramSocket&) = delete;
  DatagramSocket(DatagramSocket&& other) noexcept;
  DatagramSocket& operator=(DatagramSocket&& other) noexcept;

  // Creates the socket and binds it to `localAddr`:`localPort` (0 = any).
  bool Open(uint16_t localPort = 0, uint32_t localAddr = 0);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }
  int Fd() const { return m_fd; }
  uint16_t LocalPort() const;

  bool SetBroadcast(bool on);

  // Returns the number of bytes sent, or -1 (see LastErrno/LastError).
  long SendTo(const void* data, size_t size, const Endpoint& to);
  // Asks the kernel to stamp each datagram with its arrival time, so a reader
  // that comes late still knows when the datagram came.
  bool EnableArrivalTimes();
  // Returns the datagram's size (truncated to `capacity`), or -1. A -1 with
  // WouldBlock() means nothing was waiting. `arrivalRealtimeNs` (optional)
  // gets the kernel's arrival stamp (CLOCK_REALTIME, ns), or 0 without one.
  long RecvFrom(void* buffer, size_t capacity, Endpoint& from, int64_t* arrivalRealtimeNs = nullptr);

  int LastErrno() const { return m_errno; }
  bool WouldBlock() const;
  std::string LastError() const;

 private:
  bool Fail();
  int m_fd = -1;
  int m_errno = 0;
};
