#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class Clock;
class HttpClient;
class HttpRequest;
class MainTickHost;
class Prompt;

// The version check: at start the program fetches a short text file named
// after its version; its first characters say whether this version is
// accepted, whether a message is to be shown and whether the program ends.
// The request runs in the HTTP library; the main tick drives and polls it.

// Request states.
enum VersionRequestState : int {
  kVersionComplete = 1,  // the whole reply has been read
  kVersionIssued = 3,    // request issued, waiting for the library
  kVersionHandle = 5,    // the reply's headers are in, nothing read yet
  kVersionReading = 6,   // the announced length is known, reading
  kVersionFailed = 7,    // failed, or not started
};

// Reply codes.
enum VersionReplyCode : int {
  kReplyUnread = 0,
  kReplyAccepted = 1,
  kReplyShow = 3,
  kReplyShowAndEnd = -1,
  kReplyEndSilently = -2,
  kReplyDone = -6,  // the tick no longer looks at the check
};

inline constexpr size_t kVersionReplyBuffer = 4096;
inline constexpr int64_t kVersionCheckLimitMs = 25'000;
inline constexpr const char* kVersionNoticeCaption = "ORV notification";
// The longest message shown from a reply.
inline constexpr size_t kVersionMessageMax = 2000;

// "V0.40" -> "V0_40".
std::string VersionFileStem(const std::string& versionText);
// The address template's first "%s" takes the file stem ("" stays "").
std::string VersionCheckAddress(const std::string& addressTemplate, const std::string& versionText);
// The start-up notice datagram: "orvstart--" and the file stem, no zero.
std::string StartupNotice(const std::string& versionText);

class CVersionCheck {
 public:
  CVersionCheck(HttpClient& http, const Clock& clock);
  ~CVersionCheck();

  // 1 when the request is under way, 0 when it could not be started.
  int StartVersionCheck(const std::string& address);
  // Reads what has arrived; 1 when the reply is complete.
  int PollVersionCheck();
  // Sets the reply code and message from the reply buffer.
  void ParseVersionReply();
  void CloseVersionCheck();
  // The banner's creation restarts the clock as well.
  void RestartClock();

  int RequestState() const { return m_state; }
  int ReplyCode() const { return m_code; }
  void SetReplyCode(int code) { m_code = code; }
  const std::string& ReplyMessage() const { return m_message; }
  std::string ReplyText() const { return std::string(m_buffer, m_received); }
  int64_t ElapsedMs() const;
  bool Open() const { return m_request != nullptr; }

 private:
  // What the library's status callback does: headers in -> state 5, an error -> 7.
  void VersionCheckStatusCallback();

  HttpClient& m_http;
  const Clock& m_clock;
  std::unique_ptr<HttpRequest> m_request;
  int m_state = kVersionFailed;
  int m_code = kReplyUnread;
  std::string m_message;
  char m_buffer[kVersionReplyBuffer] = {};
  size_t m_received = 0;
  long m_announced = 0;
  int64_t m_started = 0;
};

// Tick step: acts on the outcome once (a box through PostModal; ending the
// program through the host's deferred quit) or gives up after 25 s or a
// failure. Does nothing once the check is done.
void VersionCheckTickStep(CVersionCheck& check, Prompt& prompt, MainTickHost& host);
