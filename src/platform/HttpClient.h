#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// One HTTP GET that its owner drives from the UI thread: Poll() moves the
// transfer on without ever waiting, so the window never blocks on the
// network. Received bytes wait inside the request until they are read; the
// transfer pauses while too much is unread, so a reader that stops reading
// also stops the download.
class HttpRequest {
 public:
  enum class Status {
    Pending,  // connecting, sending, or the reply's headers not complete
    Headers,  // the final reply's headers are in (after redirects); body arriving
    Done,     // the whole reply has arrived (it may still be unread)
    Failed,   // no connection, a broken transfer, too many or bad redirects
  };
  virtual ~HttpRequest() = default;
  virtual Status Poll() = 0;
  // A header of the final reply, found without case; nothing while the
  // headers are not complete or when the reply has none.
  virtual std::optional<std::string> Header(std::string_view name) const = 0;
  // The final reply's status code (0 while unknown).
  virtual int ResponseCode() const = 0;
  // Bytes received and not yet read.
  virtual size_t Available() const = 0;
  virtual size_t Read(char* out, size_t max) = 0;
  // The reason of a failure.
  virtual std::string Error() const = 0;
  // Blocks up to `maxMs` or until the transfer may have moved on, for
  // callers on a worker thread that poll in a loop.
  virtual void Wait(int maxMs);
};

struct HttpRequestOptions {
  std::string agent = "ORV";
  int maxRedirects = 5;  // redirects are followed to http and https only
};

// The seam: the program uses libcurl, tests may hand in their own.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Starts a GET of an http or https address. Null (and the reason in
  // `error`) when it cannot be started.
  virtual std::unique_ptr<HttpRequest> Get(const std::string& url, const HttpRequestOptions& options,
                                           std::string* error = nullptr) = 0;
};

// libcurl, one multi handle per request. The library is opened when the
// first request starts, so a run without HTTP never loads it; without it
// every request fails to start. Proxies come from the environment as curl
// reads them (http_proxy, https_proxy, all_proxy, no_proxy).
class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient();
  // Opens `library` in place of libcurl (tests name one that does not exist).
  explicit CurlHttpClient(const char* library) : m_library(library) {}
  std::unique_ptr<HttpRequest> Get(const std::string& url, const HttpRequestOptions& options,
                                   std::string* error = nullptr) override;
  static CurlHttpClient& Instance();

 private:
  const char* m_library;
};
