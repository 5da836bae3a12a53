#pragma once
// Debian's stockfish as a reference for the chess tests and benchmarks: a
// child process spoken to in UCI over pipes. Every read has a deadline.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class StockfishPipe {
 public:
  static constexpr const char* kPath = "/usr/games/stockfish";

  StockfishPipe() = default;
  StockfishPipe(const StockfishPipe&) = delete;
  StockfishPipe& operator=(const StockfishPipe&) = delete;
  ~StockfishPipe() {
    if (m_pid <= 0) return;
    Send("quit");
    ::close(m_to);
    ::close(m_from);
    int status;
    for (int i = 0; i < 100 && ::waitpid(m_pid, &status, WNOHANG) == 0; ++i) ::usleep(10000);
    if (::waitpid(m_pid, &status, WNOHANG) == 0) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, &status, 0);
    }
  }

  // Starts stockfish and waits for "uciok"; false when it is not installed.
  bool Start() {
    if (::access(kPath, X_OK) != 0) return false;
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return false;
    if (::pipe2(out, O_CLOEXEC) != 0) {
      ::close(in[0]);
      ::close(in[1]);
      return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    char* argv[] = {const_cast<char*>("stockfish"), nullptr};
    char* envp[] = {nullptr};
    const int rc = posix_spawn(&m_pid, kPath, &actions, nullptr, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    m_to = in[1];
    m_from = out[0];
    if (rc != 0) {
      m_pid = -1;
      return false;
    }
    ::signal(SIGPIPE, SIG_IGN);
    Send("uci");
    return ReadUntil("uciok").has_value();
  }

  bool Send(const std::string& line) {
    const std::string l = line + "\n";
    return ::write(m_to, l.data(), l.size()) == static_cast<ssize_t>(l.size());
  }

  // Lines up to and including the first that starts with `prefix`; nothing
  // when the deadline passes or the pipe closes first.
  std::optional<std::vector<std::string>> ReadUntil(const std::string& prefix, int seconds = 10) {
    std::vector<std::string> lines;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      size_t nl;
      while ((nl = m_buffer.find('\n')) != std::string::npos) {
        std::string line = m_buffer.substr(0, nl);
        m_buffer.erase(0, nl + 1);
        lines.push_back(line);
        if (line.rfind(prefix, 0) == 0) return lines;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) return std::nullopt;
      pollfd p{m_from, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) return std::nullopt;
      char chunk[4096];
      const ssize_t n = ::read(m_from, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      m_buffer.append(chunk, static_cast<size_t>(n));
    }
  }

 private:
  pid_t m_pid = -1;
  int m_to = -1;
  int m_from = -1;
  std::string m_buffer;
};
