#pragma once
// A UCI engine as a child process spoken to over pipes, line by line, so a
// test can look at what it says before sending the next command. Every read
// has a deadline; a child still running at the end is killed.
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

class UciPipe {
 public:
  UciPipe() = default;
  UciPipe(const UciPipe&) = delete;
  UciPipe& operator=(const UciPipe&) = delete;
  ~UciPipe() {
    CloseInput();
    if (m_from >= 0) ::close(m_from);
    if (m_pid <= 0) return;
    int status;
    for (int i = 0; i < 100 && ::waitpid(m_pid, &status, WNOHANG) == 0; ++i) ::usleep(10000);
    if (::waitpid(m_pid, &status, WNOHANG) == 0) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, &status, 0);
    }
  }

  // Starts `path` with `args`; with `inheritEnvironment` false it gets none.
  bool Start(const std::string& path, const std::vector<std::string>& args, bool inheritEnvironment = true) {
    if (::access(path.c_str(), X_OK) != 0) return false;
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
    std::vector<std::string> words{path};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    char* noEnvironment[] = {nullptr};
    const int rc = posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv.data(),
                               inheritEnvironment ? environ : noEnvironment);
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
    return true;
  }

  bool Send(const std::string& line) {
    const std::string l = line + "\n";
    return m_to >= 0 && ::write(m_to, l.data(), l.size()) == static_cast<ssize_t>(l.size());
  }

  // End of input, as when the GUI's side of the pipe goes.
  void CloseInput() {
    if (m_to >= 0) ::close(m_to);
    m_to = -1;
  }

  // Lines up to and including the first that starts with `prefix`; nothing
  // when the deadline passes or the pipe closes first.
  std::optional<std::vector<std::string>> ReadUntil(const std::string& prefix, int seconds = 10) {
    std::vector<std::string> lines;
    if (ReadLines(&prefix, seconds, lines) == Ended::kPrefix) return lines;
    return std::nullopt;
  }

  // Waits until the program closes its output (it ended), at most `seconds`;
  // false when it is still running. `lines`: what it printed meanwhile.
  bool WaitForEnd(int seconds, std::vector<std::string>& lines) {
    if (ReadLines(nullptr, seconds, lines) != Ended::kClosed) return false;
    int status;
    if (::waitpid(m_pid, &status, 0) != m_pid) return false;
    m_pid = -1;
    return true;
  }

 private:
  enum class Ended { kPrefix, kClosed, kDeadline };

  Ended ReadLines(const std::string* prefix, int seconds, std::vector<std::string>& lines) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      size_t nl;
      while ((nl = m_buffer.find('\n')) != std::string::npos) {
        std::string line = m_buffer.substr(0, nl);
        m_buffer.erase(0, nl + 1);
        lines.push_back(line);
        if (prefix && line.rfind(*prefix, 0) == 0) return Ended::kPrefix;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) return Ended::kDeadline;
      pollfd p{m_from, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) return Ended::kDeadline;
      char chunk[4096];
      const ssize_t n = ::read(m_from, chunk, sizeof chunk);
      if (n <= 0) return Ended::kClosed;
      m_buffer.append(chunk, static_cast<size_t>(n));
    }
  }

  pid_t m_pid = -1;
  int m_to = -1;
  int m_from = -1;
  std::string m_buffer;
};
