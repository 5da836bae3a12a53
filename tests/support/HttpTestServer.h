#pragma once
// Python's http.server on 127.0.0.1 with the replies a test chooses
// (tests/support/http_replies.py): bodies, redirects, no Content-Length,
// replies held back until released.
#include <sys/types.h>

#include <map>
#include <string>

class HttpTestServer {
 public:
  struct Reply {
    std::string body;
    int status = 200;
    bool noLength = false;
    bool held = false;         // waits for Release()
    int holdAfter = -1;        // sends the headers and this many body bytes, the rest after Release()
    std::string redirect;      // answered with 302 and this Location
    int streamPiece = 0;       // > 0: after the headers, this many bytes every streamPauseMs, without end
    int streamPauseMs = 0;
  };

  // `folder`: a scratch folder for the routes file.
  explicit HttpTestServer(const std::string& folder);
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  bool Running() const { return m_port != 0; }
  int Port() const { return m_port; }
  // "http://127.0.0.1:PORT" + path.
  std::string Url(const std::string& path) const;
  void Set(const std::string& path, const Reply& reply);
  void Release();
  // Request lines seen so far ("path agent" each).
  std::string Log() const;

 private:
  void WriteRoutes();

  std::string m_folder;
  std::string m_routes;
  std::map<std::string, std::string> m_replies;  // path -> reply as JSON
  pid_t m_pid = -1;
  int m_stdin = -1;
  int m_port = 0;
};
