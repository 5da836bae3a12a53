#include "support/RunTool.h"
#include "BuildPaths.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/EventLoop.h"

extern char** environ;

std::vector<std::string> ToolRun::Lines() const {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < out.size()) {
    size_t nl = out.find('\n', pos);
    if (nl == std::string::npos) nl = out.size();
    lines.push_back(out.substr(pos, nl - pos));
    pos = nl + 1;
  }
  return lines;
}

std::string BuildProgram(const std::string& name) { return std::string(ORV_BINARY_DIR) + "/" + name; }

ToolRun RunTool(const std::string& program, const std::vector<std::string>& args, PollEventLoop* loop,
                const std::string& input, int maxMs) {
  ToolRun run;
  PollEventLoop own;
  PollEventLoop& l = loop ? *loop : own;
  int in[2], out[2], err[2];
  if (::pipe2(in, O_CLOEXEC) != 0) return run;
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  if (rc == 0 && !input.empty()) (void)!::write(in[1], input.data(), input.size());  // small inputs fit the pipe
  ::close(in[1]);
  if (rc != 0) {
    ::close(out[0]);
    ::close(err[0]);
    return run;
  }
  int open = 2;
  auto drain = [&](int fd, std::string& into) {
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      into.append(buf, static_cast<size_t>(n));
    } else {
      l.Unwatch(fd);
      --open;
    }
  };
  l.Watch(out[0], [&] { drain(out[0], run.out); });
  l.Watch(err[0], [&] { drain(err[0], run.err); });
  const bool finished = l.RunUntil([&] { return open == 0; }, maxMs);
  if (!finished) {
    ::kill(pid, SIGKILL);
    l.Unwatch(out[0]);
    l.Unwatch(err[0]);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(out[0]);
  ::close(err[0]);
  run.exitCode = finished && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
