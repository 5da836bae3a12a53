#include "mainwin/VersionCheck.h"

#include <algorithm>
#include <cstring>

#include "mainwin/MainTick.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/Prompt.h"

std::string VersionFileStem(const std::string& versionText) {
  std::string stem = versionText;
  std::replace(stem.begin(), stem.end(), '.', '_');
  return stem;
}

std::string VersionCheckAddress(const std::string& addressTemplate, const std::string& versionText) {
  std::string address = addressTemplate;
  const size_t at = address.find("%s");
  if (at != std::string::npos) address.replace(at, 2, VersionFileStem(versionText));
  return address;
}

std::string StartupNotice(const std::string& versionText) { return "orvstart--" + VersionFileStem(versionText); }

CVersionCheck::CVersionCheck(HttpClient& http, const Clock& clock) : m_http(http), m_clock(clock) {}

CVersionCheck::~CVersionCheck() { CloseVersionCheck(); }

void CVersionCheck::RestartClock() { m_started = m_clock.MonotonicMs(); }

int64_t CVersionCheck::ElapsedMs() const { return m_clock.MonotonicMs() - m_started; }

int CVersionCheck::StartVersionCheck(const std::string& address) {
  m_state = kVersionFailed;
  m_received = 0;
  m_announced = 0;
  m_buffer[0] = 0;
  CloseVersionCheck();
  RestartClock();
  if (address.empty()) return 0;
  HttpRequestOptions options;
  options.agent = "ORV";
  options.maxRedirects = 5;
  m_state = kVersionIssued;
  m_request = m_http.Get(address, options);
  if (!m_request) {
    m_state = kVersionFailed;
    return 0;
  }
  return 1;
}

void CVersionCheck::VersionCheckStatusCallback() {
  if (!m_request) return;
  const HttpRequest::Status status = m_request->Poll();
  if (status == HttpRequest::Status::Failed) {
    m_state = kVersionFailed;
  } else if (status != HttpRequest::Status::Pending && m_state == kVersionIssued) {
    // An error page is no answer, whatever its text: the check ends as on
    // a failed connection.
    const int code = m_request->ResponseCode();
    m_state = code >= 200 && code < 300 ? kVersionHandle : kVersionFailed;
  }
}

int CVersionCheck::PollVersionCheck() {
  VersionCheckStatusCallback();
  if (!m_request) return 0;
  if (m_state == kVersionHandle) {
    // The length as text in ten bytes: longer values are not taken.
    std::optional<std::string> length = m_request->Header("Content-Length");
    if (length && length->size() < 10) {
      long value = 0;
      size_t i = 0;
      const bool negative = !length->empty() && (*length)[0] == '-';
      if (!length->empty() && ((*length)[0] == '-' || (*length)[0] == '+')) i = 1;
      for (; i < length->size() && (*length)[i] >= '0' && (*length)[i] <= '9'; ++i)
        value = value * 10 + ((*length)[i] - '0');
      m_announced = negative ? -value : value;
      m_state = kVersionReading;
    }
  }
  if (m_state != kVersionReading) return 0;
  const size_t room = kVersionReplyBuffer - 1 - m_received;
  const size_t want = std::min(m_request->Available(), room);
  const size_t got = want ? m_request->Read(m_buffer + m_received, want) : 0;
  m_received += got;
  m_buffer[m_received] = 0;
  if (static_cast<long>(m_received) < m_announced) return 0;
  CloseVersionCheck();
  m_state = kVersionComplete;
  return 1;
}

void CVersionCheck::ParseVersionReply() {
  m_code = kReplyUnread;
  const std::string text(m_buffer, strnlen(m_buffer, m_received));
  if (text.size() < 9 || text.compare(0, 7, "ORVVER:") != 0) return;
  if (text.compare(7, 2, "ok") == 0) {
    m_code = kReplyAccepted;
    return;
  }
  if (text.size() > 12 && text.compare(7, 3, "nok") == 0) {
    const char decision = text[10];
    m_code = decision == '0' ? kReplyShowAndEnd : decision == '1' ? kReplyShow : kReplyEndSilently;
    m_message = text.substr(12, kVersionMessageMax);
  }
}

void CVersionCheck::CloseVersionCheck() { m_request.reset(); }

void VersionCheckTickStep(CVersionCheck& check, Prompt& prompt, MainTickHost& host) {
  if (check.ReplyCode() == kReplyDone) return;
  if (check.RequestState() != kVersionComplete) {
    if (check.ElapsedMs() > kVersionCheckLimitMs || check.RequestState() == kVersionFailed) {
      check.SetReplyCode(kReplyDone);
      check.CloseVersionCheck();  // nothing more is read: free the connection
    } else {
      check.PollVersionCheck();
    }
    return;
  }
  check.ParseVersionReply();
  const int code = check.ReplyCode();
  // Done before any box: the tick keeps running while it is open.
  check.SetReplyCode(kReplyDone);
  if (code == kReplyShow || code == kReplyShowAndEnd) {
    const std::string message = check.ReplyMessage();
    const bool end = code == kReplyShowAndEnd;
    host.PostModal([&prompt, &host, message, end] {
      prompt.Message(message, kVersionNoticeCaption, PromptIcon::Information);
      if (end) host.DestroyMainWindow();
    });
  } else if (code == kReplyEndSilently) {
    host.DestroyMainWindow();
  }
}
