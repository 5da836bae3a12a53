#include "support/HttpTestServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>

#include "BuildPaths.h"

extern char** environ;

namespace {

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

HttpTestServer::HttpTestServer(const std::string& folder) : m_folder(folder), m_routes(folder + "/routes.json") {
  WriteRoutes();
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  const std::string script = std::string(ORV_SOURCE_DIR) + "/tests/support/http_replies.py";
  // The system's interpreter when there is one: version-manager shims start slowly.
  std::string python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
  char* argv[] = {python.data(), const_cast<char*>(script.c_str()), m_routes.data(), nullptr};
  const int rc = posix_spawnp(&m_pid, python.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  m_stdin = in[1];
  if (rc != 0) {
    m_pid = -1;
    close(out[0]);
    return;
  }
  // The first line is the port; wait at most 10 s for it.
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[64];
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  m_port = atoi(line.c_str());
}

HttpTestServer::~HttpTestServer() {
  Release();
  if (m_stdin >= 0) close(m_stdin);
  if (m_pid > 0) {
    // It ends when its stdin closes; a stuck one is killed after 5 s.
    int status = 0;
    for (int i = 0; i < 250 && waitpid(m_pid, &status, WNOHANG) == 0; ++i) usleep(20000);
    if (waitpid(m_pid, &status, WNOHANG) == 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, &status, 0);
    }
  }
}

std::string HttpTestServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void HttpTestServer::Set(const std::string& path, const Reply& reply) {
  std::string r = "{\"body\": " + JsonString(reply.body) + ", \"status\": " + std::to_string(!reply.redirect.empty() && reply.status == 200 ? 302 : reply.status);
  if (reply.noLength) r += ", \"no_length\": true";
  if (reply.held) r += ", \"hold_file\": " + JsonString(m_folder + "/release");
  if (reply.holdAfter >= 0)
    r += ", \"hold_after\": " + std::to_string(reply.holdAfter) + ", \"hold_body_file\": " +
         JsonString(m_folder + "/release");
  if (!reply.redirect.empty()) r += ", \"redirect\": " + JsonString(reply.redirect);
  if (reply.streamPiece > 0)
    r += ", \"stream_piece\": " + std::to_string(reply.streamPiece) +
         ", \"stream_pause\": " + std::to_string(reply.streamPauseMs / 1000.0);
  m_replies[path] = r + "}";
  WriteRoutes();
}

void HttpTestServer::Release() { std::ofstream(m_folder + "/release") << "1"; }

std::string HttpTestServer::Log() const {
  std::ifstream in(m_routes + ".log");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void HttpTestServer::WriteRoutes() {
  std::string json = "{";
  bool first = true;
  for (const auto& [path, reply] : m_replies) {
    if (!first) json += ", ";
    first = false;
    json += JsonString(path) + ": " + reply;
  }
  json += "}";
  // Written whole and renamed, so the server never reads half a file.
  const std::string tmp = m_routes + ".tmp";
  std::ofstream(tmp) << json;
  rename(tmp.c_str(), m_routes.c_str());
}
