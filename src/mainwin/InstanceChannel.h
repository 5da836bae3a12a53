#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

class EventLoop;
class Clock;

// Hand-over between running copies of orv: each copy that has shown its main
// window listens on a Unix-domain socket "<pid>.sock" in a private folder
// ($XDG_RUNTIME_DIR/orv, mode 0700). A starting copy connects and sends one
// frame: the tag 0x13579BDF, the length of the text plus its zero, the text
// and the zero (all little-endian). The receiver answers one byte once it has
// stored the text. Only processes of the same user are heard.
class CInstanceChannel {
 public:
  static constexpr uint32_t kTag = 0x13579BDF;
  static constexpr size_t kMaxFrameText = 4096;  // longer frames are dropped
  static constexpr size_t kSendLimit = 199;      // the text fits a 200-byte buffer
  static constexpr int kTimeoutMs = 5000;

  // The folder for the sockets: $ORV_RUNTIME_DIR, else $XDG_RUNTIME_DIR/orv,
  // else /tmp/orv-<uid>; created 0700 and refused when owned by someone else.
  static std::string SocketFolder();
  static std::string SocketPath(const std::string& folder, int pid);
  // Whether the copy `pid` has its socket in `folder` (it can take a hand-over).
  static bool HasSocket(const std::string& folder, int pid);
  // Whether a copy other than `ownPid` that is still running left a socket in
  // `folder` (without one, no copy can take a hand-over and the processes need
  // not be listed).
  static bool HasOtherSockets(const std::string& folder, int ownPid);

  CInstanceChannel(EventLoop& loop, const Clock& clock);
  ~CInstanceChannel();

  // Starts listening as process `pid`. Returns false (and leaves no socket)
  // when the socket cannot be made.
  bool Listen(const std::string& folder, int pid);
  void Close();
  // Called with the text of every accepted frame.
  void SetReceiver(std::function<void(const std::string&)> onCommand) { m_onCommand = std::move(onCommand); }
  // Drops connections that did not complete a frame within the time-out.
  void ExpireStale();

  // Sends `command` to the copy listening at `path`. False when nobody
  // listens there (a stale socket file is then removed) or no answer came
  // within the time-out.
  static bool Send(const std::string& path, const std::string& command, int timeoutMs = kTimeoutMs);

  // The frame Send writes for `command` (cut to kSendLimit).
  static std::string MakeFrame(const std::string& command);
  // A connection's bytes so far: More (wait for the rest), Broken (wrong tag
  // or length: drop it) or Complete, with `text` the frame's text up to its
  // first zero.
  enum class Frame { More, Broken, Complete };
  static Frame ReadFrame(std::string_view data, std::string* text);

 private:
  struct Connection {
    int64_t since;
    std::string data;
  };
  void OnAccept();
  void OnData(int fd);
  void Drop(int fd);

  EventLoop& m_loop;
  const Clock& m_clock;
  int m_listenFd = -1;
  std::string m_path;
  std::map<int, Connection> m_connections;
  std::function<void(const std::string&)> m_onCommand;
};
