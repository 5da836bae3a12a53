#include "platform/HttpClient.h"

#include "platform/DynamicLibrary.h"
#include "platform/HttpHeaderReader.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The libcurl functions the requests call.
#define ORV_CURL_FUNCTIONS(X) \
  X(curl_global_init)         \
  X(curl_easy_init)           \
  X(curl_easy_setopt)         \
  X(curl_easy_strerror)       \
  X(curl_easy_pause)          \
  X(curl_easy_cleanup)        \
  X(curl_multi_init)          \
  X(curl_multi_add_handle)    \
  X(curl_multi_remove_handle) \
  X(curl_multi_perform)       \
  X(curl_multi_info_read)     \
  X(curl_multi_poll)          \
  X(curl_multi_cleanup)

// libcurl, opened and set up when the first request starts.
struct CurlApi : LibraryTable {
  std::string Bind(DynamicLibrary& library) {
    ORV_CURL_FUNCTIONS(ORV_LIBRARY_BIND)
    if (!library.Error().empty()) return library.Error();
    return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK ? "" : "curl_global_init failed";
  }
  ORV_CURL_FUNCTIONS(ORV_LIBRARY_POINTER)
};

// Unread bytes above this pause the transfer until the reader catches up.
constexpr size_t kUnreadLimit = 256 * 1024;

class CurlRequest final : public HttpRequest {
 public:
  explicit CurlRequest(const CurlApi& curl) : m_curl(curl) {}
  ~CurlRequest() override {
    if (m_multi && m_easy) m_curl.curl_multi_remove_handle(m_multi, m_easy);
    if (m_easy) m_curl.curl_easy_cleanup(m_easy);
    if (m_multi) m_curl.curl_multi_cleanup(m_multi);
  }
  CurlRequest(const CurlRequest&) = delete;
  CurlRequest& operator=(const CurlRequest&) = delete;

  bool Open(const std::string& url, const HttpRequestOptions& options, std::string* error) {
    m_easy = m_curl.curl_easy_init();
    m_multi = m_curl.curl_multi_init();
    if (!m_easy || !m_multi) {
      if (error) *error = "The HTTP library could not be started.";
      return false;
    }
    CURLcode rc = CURLE_OK;
    auto set = [&](CURLoption opt, auto value) {
      if (rc == CURLE_OK) rc = m_curl.curl_easy_setopt(m_easy, opt, value);
    };
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
    set(CURLOPT_USERAGENT, options.agent.c_str());
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_WRITEFUNCTION, &CurlRequest::OnBody);
    set(CURLOPT_WRITEDATA, this);
    set(CURLOPT_HEADERFUNCTION, &CurlRequest::OnHeader);
    set(CURLOPT_HEADERDATA, this);
    if (rc != CURLE_OK) {
      if (error) *error = m_curl.curl_easy_strerror(rc);
      return false;
    }
    // Closing must never wait for a host-name look-up still running.
    m_curl.curl_easy_setopt(m_easy, CURLOPT_QUICK_EXIT, 1L);
    if (m_curl.curl_multi_add_handle(m_multi, m_easy) != CURLM_OK) {
      if (error) *error = "The HTTP request could not be started.";
      return false;
    }
    Poll();
    return true;
  }

  Status Poll() override {
    if (m_status == Status::Done || m_status == Status::Failed) return m_status;
    int running = 0;
    if (m_curl.curl_multi_perform(m_multi, &running) != CURLM_OK) return Fail("The HTTP library failed.");
    int left = 0;
    while (CURLMsg* msg = m_curl.curl_multi_info_read(m_multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      if (msg->data.result != CURLE_OK) return Fail(m_curl.curl_easy_strerror(msg->data.result));
      m_headers.SetDone();
      m_status = Status::Done;
    }
    if (m_status == Status::Pending && m_headers.Done()) m_status = Status::Headers;
    return m_status;
  }

  std::optional<std::string> Header(std::string_view name) const override { return m_headers.Header(name); }
  int ResponseCode() const override { return m_headers.Code(); }
  size_t Available() const override { return m_body.size() - m_readPos; }

  size_t Read(char* out, size_t max) override {
    const size_t n = std::min(max, Available());
    std::memcpy(out, m_body.data() + m_readPos, n);
    m_readPos += n;
    if (m_readPos == m_body.size()) {
      m_body.clear();
      m_readPos = 0;
    }
    if (m_paused && Available() < kUnreadLimit) {
      m_paused = false;
      m_curl.curl_easy_pause(m_easy, CURLPAUSE_CONT);  // may deliver the held bytes at once
    }
    return n;
  }
  std::string Error() const override { return m_error; }
  void Wait(int maxMs) override { m_curl.curl_multi_poll(m_multi, nullptr, 0, maxMs, nullptr); }

 private:
  Status Fail(std::string why) {
    m_error = std::move(why);
    m_status = Status::Failed;
    return m_status;
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* r = static_cast<CurlRequest*>(self);
    const size_t n = size * count;
    if (r->Available() > 0 && r->Available() + n > kUnreadLimit) {
      r->m_paused = true;
      return CURL_WRITEFUNC_PAUSE;
    }
    r->m_headers.SetDone();
    r->m_body.append(data, n);
    return n;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    const size_t n = size * count;
    static_cast<CurlRequest*>(self)->m_headers.Line(std::string_view(data, n));
    return n;
  }

  const CurlApi& m_curl;
  CURL* m_easy = nullptr;
  CURLM* m_multi = nullptr;
  Status m_status = Status::Pending;
  bool m_paused = false;
  HttpHeaderReader m_headers;
  std::string m_body;
  size_t m_readPos = 0;
  std::string m_error;
};

}  // namespace

void HttpRequest::Wait(int maxMs) {
  std::this_thread::sleep_for(std::chrono::milliseconds(std::min(maxMs, 10)));
}

CurlHttpClient::CurlHttpClient() : m_library(kCurlLibrary) {}

std::unique_ptr<HttpRequest> CurlHttpClient::Get(const std::string& url, const HttpRequestOptions& options,
                                                 std::string* error) {
  const CurlApi& curl = LoadedLibrary<CurlApi>(m_library);
  if (!curl.error.empty()) {
    if (error) *error = "The HTTP library could not be loaded: " + curl.error;
    return nullptr;
  }
  auto request = std::make_unique<CurlRequest>(curl);
  if (!request->Open(url, options, error)) return nullptr;
  return request;
}

CurlHttpClient& CurlHttpClient::Instance() {
  static CurlHttpClient client;
  return client;
}
