// orv-bench-responder: many loopback game servers in one process, for the
// ping-pass benchmark. One UDP socket on PORT answers for COUNT addresses
// BASE, BASE+1, ... (all in 127.0.0.0/8, which Linux routes to loopback), each
// answer leaving from the address that was asked and held back DELAY ms.
//
//   orv-bench-responder [--base 127.1.0.1] [--count N] [--port P (0: any free)] [--delay-ms D]
//                       [--lifetime-s S] [--list FILE]
//
// Answers "ping", the info requests ("infostring", "details", "info") with the
// binary 'm' answer, "rules" and "players". Only loopback senders are answered.
// Prints {"ready":...} once listening; on SIGUSR1 and at exit the counters.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "support/GameServerReplies.h"

namespace {

volatile sig_atomic_t g_stop = 0;
volatile sig_atomic_t g_report = 0;

int64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

bool IsLoopback(uint32_t hostOrder) { return (hostOrder >> 24) == 127; }

struct Pending {
  int64_t due;
  std::string bytes;
  sockaddr_in to;
  in_addr from;
};

struct Counters {
  long requests = 0, answers = 0, ignored = 0;
};

void PrintCounters(const Counters& c, const char* what) {
  std::printf("{\"%s\":true,\"requests\":%ld,\"answers\":%ld,\"ignored\":%ld}\n", what, c.requests, c.answers,
              c.ignored);
  std::fflush(stdout);
}

std::string AddressText(uint32_t hostOrder) {
  in_addr a{htonl(hostOrder)};
  return inet_ntoa(a);
}

// The answer of the server at `index` to `request` (empty: none).
std::string AnswerFor(const std::string& request, uint32_t index, const std::string& address) {
  static const char* kMaps[] = {"de_dust2", "de_inferno", "cs_office", "de_nuke", "de_train"};
  fake::ServerInfo info;
  info.address = address;
  info.hostName = "Bench server " + std::to_string(index);
  info.map = kMaps[index % 5];
  info.players = static_cast<int>(index % 17);
  info.maxPlayers = 16 + static_cast<int>(index % 3) * 8;
  if (request == "ping") return fake::PingAnswer();
  if (request == "infostring" || request == "details" || request == "info") return fake::InfoAnswerM(info);
  if (request == "rules") return fake::RulesAnswer({{"mp_friendlyfire", "0"}, {"mp_timeleft", "600"}});
  if (request == "players") return fake::PlayersAnswer({{"Alice", 3, 120.5f}, {"Bob", 1, 60.0f}});
  return {};
}

bool SendFrom(int fd, const Pending& p) {
  iovec iov{const_cast<char*>(p.bytes.data()), p.bytes.size()};
  char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
  msghdr msg{};
  msg.msg_name = const_cast<sockaddr_in*>(&p.to);
  msg.msg_namelen = sizeof p.to;
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  msg.msg_control = control;
  msg.msg_controllen = sizeof control;
  cmsghdr* c = CMSG_FIRSTHDR(&msg);
  c->cmsg_level = IPPROTO_IP;
  c->cmsg_type = IP_PKTINFO;
  c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
  in_pktinfo info{};
  info.ipi_spec_dst = p.from;  // answer from the address that was asked
  std::memcpy(CMSG_DATA(c), &info, sizeof info);
  return ::sendmsg(fd, &msg, 0) >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string base = "127.1.0.1", list;
  long count = 1000, port = 27015, delayMs = 20, lifetimeS = 300;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i], v = argv[i + 1];
    if (k == "--base") base = v;
    else if (k == "--count") count = std::atol(v.c_str());
    else if (k == "--port") port = std::atol(v.c_str());
    else if (k == "--delay-ms") delayMs = std::atol(v.c_str());
    else if (k == "--lifetime-s") lifetimeS = std::atol(v.c_str());
    else if (k == "--list") list = v;
    else {
      std::fprintf(stderr, "unknown option %s\n", k.c_str());
      return 2;
    }
  }
  in_addr baseAddr{};
  if (inet_aton(base.c_str(), &baseAddr) == 0 || count < 1 || count > 1000000 || port < 0 || port > 65535 ||
      delayMs < 0 || lifetimeS < 1) {
    std::fprintf(stderr, "bad arguments\n");
    return 2;
  }
  const uint32_t first = ntohl(baseAddr.s_addr);
  const uint32_t last = first + static_cast<uint32_t>(count) - 1;
  if (!IsLoopback(first) || !IsLoopback(last) || last < first) {
    std::fprintf(stderr, "every address must be in 127.0.0.0/8\n");
    return 2;
  }

  // A wildcard socket sees the datagrams to every 127.x address; IP_PKTINFO
  // tells which one was asked, and only loopback traffic is answered.
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  const int on = 1, buf = 8 << 20;
  ::setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buf, sizeof buf);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buf, sizeof buf);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(static_cast<uint16_t>(port));
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    std::fprintf(stderr, "bind: %s\n", std::strerror(errno));
    return 1;
  }
  socklen_t localSize = sizeof local;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize);
  port = ntohs(local.sin_port);

  if (!list.empty()) {
    std::ofstream out(list);
    for (uint32_t a = first; a <= last; ++a) out << AddressText(a) << ':' << port << '\n';
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", list.c_str());
      return 1;
    }
  }

  struct sigaction sa{};
  sa.sa_handler = [](int) { g_stop = 1; };
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGINT, &sa, nullptr);
  sa.sa_handler = [](int) { g_report = 1; };
  ::sigaction(SIGUSR1, &sa, nullptr);

  std::printf("{\"ready\":true,\"first\":\"%s\",\"count\":%ld,\"port\":%ld,\"delayMs\":%ld}\n",
              AddressText(first).c_str(), count, port, delayMs);
  std::fflush(stdout);

  Counters counters;
  std::deque<Pending> queue;  // one delay for all, so arrival order is due order
  const int64_t endMs = NowMs() + lifetimeS * 1000;
  while (!g_stop && NowMs() < endMs) {
    if (g_report) {
      g_report = 0;
      PrintCounters(counters, "counters");
    }
    const int64_t now = NowMs();
    while (!queue.empty() && queue.front().due <= now) {
      if (SendFrom(fd, queue.front())) ++counters.answers;
      queue.pop_front();
    }
    int wait = queue.empty() ? 200 : static_cast<int>(queue.front().due - now);
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, wait) <= 0) continue;
    for (int guard = 0; guard < 256; ++guard) {
      char data[2048];
      char control[CMSG_SPACE(sizeof(in_pktinfo))];
      sockaddr_in from{};
      iovec iov{data, sizeof data};
      msghdr msg{};
      msg.msg_name = &from;
      msg.msg_namelen = sizeof from;
      msg.msg_iov = &iov;
      msg.msg_iovlen = 1;
      msg.msg_control = control;
      msg.msg_controllen = sizeof control;
      const ssize_t n = ::recvmsg(fd, &msg, 0);
      if (n < 0) break;
      in_addr to{};
      bool haveTo = false;
      for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c))
        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
          in_pktinfo info;
          std::memcpy(&info, CMSG_DATA(c), sizeof info);
          to = info.ipi_addr;
          haveTo = true;
        }
      const uint32_t toHost = ntohl(to.s_addr);
      if (!haveTo || !IsLoopback(ntohl(from.sin_addr.s_addr)) || toHost < first || toHost > last || n < 5 ||
          std::memcmp(data, "\xFF\xFF\xFF\xFF", 4) != 0) {
        ++counters.ignored;
        continue;
      }
      ++counters.requests;
      const std::string request(data + 4, strnlen(data + 4, static_cast<size_t>(n) - 4));
      const std::string address = AddressText(toHost) + ":" + std::to_string(port);
      std::string answer = AnswerFor(request, toHost - first, address);
      if (answer.empty()) {
        ++counters.ignored;
        continue;
      }
      queue.push_back(Pending{NowMs() + delayMs, std::move(answer), from, to});
    }
  }
  PrintCounters(counters, "exit");
  ::close(fd);
  return 0;
}
