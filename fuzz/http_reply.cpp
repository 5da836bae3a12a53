// An HTTP reply as the HTTP client reads it and the version check takes it:
// the first byte picks the size of the pieces the body arrives in; the rest
// is the reply, its header lines handed to the client's header reader one by
// one (as the library does), then the body through a request that the
// version check polls from the main tick.
// Checks: the header reader keeps only the final reply's headers, trimmed,
// without a line end, its code within three digits, its
// headers no more than the lines given, final only after a blank line of a
// reply that is not a 1xx or a redirect; the version check keeps at most its
// buffer, takes only a prefix of the body, ends within its time limit, and
// shows or ends only for an "ORVVER:nok" reply, with the message as sent.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mainwin/MainTick.h"
#include "mainwin/VersionCheck.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/HttpHeaderReader.h"
#include "platform/Prompt.h"

namespace {

class FakeRequest final : public HttpRequest {
 public:
  FakeRequest(const HttpHeaderReader& headers, std::string_view body, size_t piece)
      : m_headers(headers), m_body(body), m_piece(piece) {}
  Status Poll() override {
    if (m_arrived < m_body.size()) m_arrived = std::min(m_body.size(), m_arrived + m_piece);
    return m_arrived == m_body.size() ? Status::Done : Status::Headers;
  }
  std::optional<std::string> Header(std::string_view name) const override { return m_headers.Header(name); }
  int ResponseCode() const override { return m_headers.Code(); }
  size_t Available() const override { return m_arrived - m_read; }
  size_t Read(char* out, size_t max) override {
    const size_t n = std::min(max, Available());
    std::memcpy(out, m_body.data() + m_read, n);
    m_read += n;
    return n;
  }
  std::string Error() const override { return {}; }

 private:
  const HttpHeaderReader& m_headers;
  std::string_view m_body;
  size_t m_piece, m_arrived = 0, m_read = 0;
};

class FakeClient final : public HttpClient {
 public:
  FakeClient(const HttpHeaderReader& headers, std::string_view body, size_t piece)
      : m_headers(headers), m_body(body), m_piece(piece) {}
  std::unique_ptr<HttpRequest> Get(const std::string&, const HttpRequestOptions&, std::string*) override {
    return std::make_unique<FakeRequest>(m_headers, m_body, m_piece);
  }

 private:
  const HttpHeaderReader& m_headers;
  std::string_view m_body;
  size_t m_piece;
};

struct Host : MainTickHost {
  int ends = 0;
  void DestroyMainWindow() override { ++ends; }
};

struct Boxes final : Prompt {
  std::vector<std::string> shown;
  PromptAnswer Ask(const std::string& text, const std::string&, PromptButtons, PromptIcon) override {
    shown.push_back(text);
    return PromptAnswer::Ok;
  }
  std::optional<std::string> ShowValuePrompt(const ValueRequest&) override { return std::nullopt; }
  void Notice(const std::string&, const std::string&) override {}
};

bool Blank(char c) { return c == ' ' || c == '\t'; }

void CheckHeaders(const HttpHeaderReader& r, size_t linesSinceStatus) {
  if (r.Code() < 0 || r.Code() > 999 || r.Count() > linesSinceStatus) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = 1 + data[0] % 64 * 97;
  const std::string_view reply(reinterpret_cast<const char*>(data) + 1, size - 1);

  // Header lines until the reader has the final reply's headers.
  HttpHeaderReader headers;
  size_t pos = 0, sinceStatus = 0;
  while (pos < reply.size() && !headers.Done()) {
    const size_t end = reply.find('\n', pos);
    const std::string_view line = reply.substr(pos, end == std::string_view::npos ? end : end - pos + 1);
    pos += line.size();
    const bool blank = !line.starts_with("HTTP/") && line.find_first_not_of(" \t\r\n") == std::string_view::npos;
    const int code = headers.Code();
    sinceStatus = line.starts_with("HTTP/") ? 0 : sinceStatus + 1;
    headers.Line(line);
    CheckHeaders(headers, sinceStatus);
    // Final: the blank line after a reply that is neither 1xx nor a redirect.
    if (headers.Done() &&
        (!blank || (code >= 100 && code < 200) || (code >= 300 && code < 400 && headers.Header("Location"))))
      std::abort();
  }
  headers.SetDone();  // the body begins, or the transfer ended
  for (std::string_view name : {"Content-Length", "Location", "content-type", ""}) {
    const std::optional<std::string> v = headers.Header(name);
    if (!v) continue;
    if (v->find('\n') != std::string::npos || (!v->empty() && (Blank(v->front()) || Blank(v->back()) || v->back() == '\r')))
      std::abort();
  }
  const std::string_view body = reply.substr(pos);

  FakeClient http(headers, body, piece);
  FakeClock clock;
  Boxes prompt;
  Host host;
  CVersionCheck check(http, clock);
  if (check.StartVersionCheck("http://127.0.0.1/version.txt") != 1) std::abort();
  bool completed = false;
  for (int tick = 0; tick < 400 && check.ReplyCode() != kReplyDone; ++tick) {
    clock.Advance(100);
    completed = completed || check.RequestState() == kVersionComplete;
    VersionCheckTickStep(check, prompt, host);
    const std::string read = check.ReplyText();
    if (read.size() >= kVersionReplyBuffer || !body.starts_with(read)) std::abort();
  }
  if (check.ReplyCode() != kReplyDone) std::abort();

  const std::string read = check.ReplyText();
  const std::string text = read.substr(0, read.find('\0'));
  const bool nok = completed && text.size() > 12 && text.starts_with("ORVVER:nok");
  if ((!prompt.shown.empty() || host.ends > 0) && !nok) std::abort();
  if (prompt.shown.size() > 1 || host.ends > 1) std::abort();
  if (!prompt.shown.empty() && prompt.shown[0] != text.substr(12, kVersionMessageMax)) std::abort();
  return 0;
}
