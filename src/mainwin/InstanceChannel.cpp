#include "mainwin/InstanceChannel.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/EventLoop.h"

namespace {

bool MakeAddress(const std::string& path, sockaddr_un& addr) {
  addr = sockaddr_un{};
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

uint32_t ReadLe32(const char* p) {
  const auto* b = reinterpret_cast<const uint8_t*>(p);
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

void AppendLe32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool SameUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

}  // namespace

std::string CInstanceChannel::SocketFolder() {
  std::string folder;
  if (const char* d = std::getenv("ORV_RUNTIME_DIR"); d && *d) {
    folder = d;
  } else if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && *x) {
    folder = std::string(x) + "/orv";
  } else {
    folder = "/tmp/orv-" + std::to_string(::getuid());
  }
  MakeFolders(folder, 0700);
  struct stat st{};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return {};
  if ((st.st_mode & 0077) != 0) ::chmod(folder.c_str(), 0700);
  return folder;
}

std::string CInstanceChannel::SocketPath(const std::string& folder, int pid) {
  return folder + "/" + std::to_string(pid) + ".sock";
}

bool CInstanceChannel::HasSocket(const std::string& folder, int pid) {
  struct stat st{};
  return !folder.empty() && ::lstat(SocketPath(folder, pid).c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool CInstanceChannel::HasOtherSockets(const std::string& folder, int ownPid) {
  if (folder.empty()) return false;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  const std::string own = std::to_string(ownPid) + ".sock";
  bool found = false;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name(e->d_name);
    if (!name.ends_with(".sock") || name == own) continue;
    // A socket left by a copy that is gone (it was killed, or crashed) is no
    // copy to hand over to: its pid names no process.
    const std::string_view number = name.substr(0, name.size() - 5);
    int pid = 0;
    if (const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), pid);
        ec == std::errc() && end == number.data() + number.size() && pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
      continue;
    struct stat st{};
    if (::lstat((folder + "/" + e->d_name).c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

CInstanceChannel::CInstanceChannel(EventLoop& loop, const Clock& clock) : m_loop(loop), m_clock(clock) {}

CInstanceChannel::~CInstanceChannel() { Close(); }

bool CInstanceChannel::Listen(const std::string& folder, int pid) {
  Close();
  if (folder.empty()) return false;
  const std::string path = SocketPath(folder, pid);
  sockaddr_un addr;
  if (!MakeAddress(path, addr)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  ::unlink(path.c_str());  // a socket left by an earlier process with our pid
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    return false;
  }
  ::chmod(path.c_str(), 0600);
  m_listenFd = fd;
  m_path = path;
  m_loop.Watch(fd, [this] { OnAccept(); });
  return true;
}

void CInstanceChannel::Close() {
  while (!m_connections.empty()) Drop(m_connections.begin()->first);
  if (m_listenFd >= 0) {
    m_loop.Unwatch(m_listenFd);
    ::close(m_listenFd);
    ::unlink(m_path.c_str());
  }
  m_listenFd = -1;
  m_path.clear();
}

void CInstanceChannel::OnAccept() {
  ExpireStale();
  for (int guard = 0; guard < 16; ++guard) {
    int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    if (!SameUser(fd) || m_connections.size() >= 16) {
      ::close(fd);
      continue;
    }
    m_connections[fd] = Connection{m_clock.MonotonicMs(), {}};
    m_loop.Watch(fd, [this, fd] { OnData(fd); });
  }
}

void CInstanceChannel::OnData(int fd) {
  auto it = m_connections.find(fd);
  if (it == m_connections.end()) return;
  char buf[1024];
  ssize_t n = ::read(fd, buf, sizeof buf);
  if (n <= 0) {
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    Drop(fd);
    return;
  }
  std::string& data = it->second.data;
  data.append(buf, static_cast<size_t>(n));
  std::string text;
  const Frame frame = ReadFrame(data, &text);
  if (frame == Frame::More) return;
  if (frame == Frame::Broken) {
    Drop(fd);
    return;
  }
  if (m_onCommand) m_onCommand(text);
  char ack = 1;
  (void)!::write(fd, &ack, 1);
  Drop(fd);
}

void CInstanceChannel::Drop(int fd) {
  m_loop.Unwatch(fd);
  ::close(fd);
  m_connections.erase(fd);
}

void CInstanceChannel::ExpireStale() {
  const int64_t now = m_clock.MonotonicMs();
  std::vector<int> stale;
  for (const auto& [fd, c] : m_connections)
    if (now - c.since > kTimeoutMs) stale.push_back(fd);
  for (int fd : stale) Drop(fd);
}

CInstanceChannel::Frame CInstanceChannel::ReadFrame(std::string_view data, std::string* text) {
  if (data.size() < 8) return Frame::More;
  const uint32_t tag = ReadLe32(data.data());
  const uint32_t length = ReadLe32(data.data() + 4);
  if (tag != kTag || length == 0 || length > kMaxFrameText + 1) return Frame::Broken;
  if (data.size() < 8 + static_cast<size_t>(length)) return Frame::More;
  // The text ends at the first zero, never beyond the announced length.
  std::string_view frameText = data.substr(8, length);
  frameText = frameText.substr(0, frameText.find('\0'));
  text->assign(frameText);
  return Frame::Complete;
}

std::string CInstanceChannel::MakeFrame(const std::string& command) {
  const std::string text = command.substr(0, kSendLimit);
  std::string frame;
  AppendLe32(frame, kTag);
  AppendLe32(frame, static_cast<uint32_t>(text.size() + 1));
  frame += text;
  frame.push_back('\0');
  return frame;
}

bool CInstanceChannel::Send(const std::string& path, const std::string& command, int timeoutMs) {
  sockaddr_un addr;
  if (!MakeAddress(path, addr)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (errno == ECONNREFUSED) ::unlink(path.c_str());  // its copy is gone
    ::close(fd);
    return false;
  }
  if (!SameUser(fd)) {
    ::close(fd);
    return false;
  }
  const std::string frame = MakeFrame(command);
  timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  bool ok = ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame.size());
  if (ok) {
    pollfd p{fd, POLLIN, 0};
    char ack = 0;
    ok = ::poll(&p, 1, timeoutMs) == 1 && ::read(fd, &ack, 1) == 1 && ack == 1;
  }
  ::close(fd);
  return ok;
}
