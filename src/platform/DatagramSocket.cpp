#include "platform/DatagramSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

std::string EndpointText(const Endpoint& e) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&e.addr);
  return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
         std::to_string(b[3]) + ":" + std::to_string(e.port);
}

DatagramSocket::~DatagramSocket() { Close(); }

DatagramSocket::DatagramSocket(DatagramSocket&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_errno(other.m_errno) {}

DatagramSocket& DatagramSocket::operator=(DatagramSocket&& other) noexcept {
  if (this != &other) {
    Close();
    m_fd = std::exchange(other.m_fd, -1);
    m_errno = other.m_errno;
  }
  return *this;
}

bool DatagramSocket::Fail() {
  m_errno = errno;
  return false;
}

bool DatagramSocket::Open(uint16_t localPort, uint32_t localAddr) {
  Close();
  m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (m_fd < 0) return Fail();
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(localPort);
  sa.sin_addr.s_addr = localAddr;
  if (::bind(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
    Fail();
    ::close(m_fd);
    m_fd = -1;
    return false;
  }
  m_errno = 0;
  return true;
}

void DatagramSocket::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

uint16_t DatagramSocket::LocalPort() const {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  if (m_fd < 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return 0;
  return ntohs(sa.sin_port);
}

bool DatagramSocket::SetBroadcast(bool on) {
  int v = on ? 1 : 0;
  if (::setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &v, sizeof v) != 0) return Fail();
  return true;
}

long DatagramSocket::SendTo(const void* data, size_t size, const Endpoint& to) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(to.port);
  sa.sin_addr.s_addr = to.addr;
  ssize_t n = ::sendto(m_fd, data, size, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  if (n < 0) {
    Fail();
    return -1;
  }
  return static_cast<long>(n);
}

bool DatagramSocket::EnableArrivalTimes() {
  int v = 1;
  if (::setsockopt(m_fd, SOL_SOCKET, SO_TIMESTAMPNS, &v, sizeof v) != 0) return Fail();
  return true;
}

long DatagramSocket::RecvFrom(void* buffer, size_t capacity, Endpoint& from, int64_t* arrivalRealtimeNs) {
  sockaddr_in sa{};
  iovec iov{buffer, capacity};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
  msghdr msg{};
  msg.msg_name = &sa;
  msg.msg_namelen = sizeof sa;
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  msg.msg_control = control;
  msg.msg_controllen = sizeof control;
  ssize_t n = ::recvmsg(m_fd, &msg, 0);
  if (n < 0) {
    Fail();
    return -1;
  }
  from.addr = sa.sin_addr.s_addr;
  from.port = ntohs(sa.sin_port);
  if (arrivalRealtimeNs) {
    *arrivalRealtimeNs = 0;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
      if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS || c->cmsg_len < CMSG_LEN(sizeof(timespec)))
        continue;
      timespec ts{};
      std::memcpy(&ts, CMSG_DATA(c), sizeof ts);
      *arrivalRealtimeNs = static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }
  }
  return static_cast<long>(n);
}

bool DatagramSocket::WouldBlock() const { return m_errno == EAGAIN || m_errno == EWOULDBLOCK; }

std::string DatagramSocket::LastError() const {
  return std::string(std::strerror(m_errno)) + " (errno " + std::to_string(m_errno) + ")";
}
