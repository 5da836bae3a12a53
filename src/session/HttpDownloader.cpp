#include "session/HttpDownloader.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/AsciiCase.h"
#include "platform/AtomicFile.h"
#include "platform/HttpClient.h"
#include "session/GameFolderClaim.h"

namespace {

struct DownloaderText {
  int id;
  const char* text;
};
constexpr DownloaderText kMessages[] = {
    {105, "An error occurred while attempting to download the file, Error:%1"},
    {106, "An error occurred connecting to the server, Error:%1"},
    {107, "Failed to receive a valid response from the server"},
    {108, "Failed to receive a valid HTTP response from the server"},
    {109, "An error occurred while downloading the file, Error:%1"},
    {111, "An error occured while opening the file to be downloaded, Error:%1"},
    {112, "An error occurred while seeking to the end of the file to be downloaded, Error:%1"},
};

constexpr int kPieceSize = 1024;
constexpr int kWaitStepMs = 100;  // the longest the worker goes without looking at the stop flag

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Scheme and host must be there; a bare "host/path" is taken as http.
bool NormaliseUrl(std::string& url) {
  if (url.find("://") == std::string::npos) url = "http://" + url;
  const size_t colon = url.find("://");
  const std::string scheme = AsciiLower(std::string_view(url).substr(0, colon));
  if (scheme != "http" && scheme != "https") return false;
  const size_t hostStart = colon + 3;
  const size_t hostEnd = url.find_first_of(":/?#", hostStart);
  return (hostEnd == std::string::npos ? url.size() : hostEnd) > hostStart;
}

std::string ErrnoText(int err) { return std::to_string(err); }

}  // namespace

std::string DownloaderMessage(int message, const std::string& code) {
  for (const DownloaderText& m : kMessages) {
    if (m.id != message) continue;
    std::string text = m.text;
    if (size_t p = text.find("%1"); p != std::string::npos) text.replace(p, 2, code);
    return text;
  }
  return {};
}

CHttpDownloader::CHttpDownloader(HttpClient& http) : m_http(http) {}

CHttpDownloader::~CHttpDownloader() {
  m_abort = true;
  m_state = kRunning;
  if (m_worker.joinable()) m_worker.join();
  m_file.reset();
}

std::string CHttpDownloader::ErrorText() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_error;
}

// The local file lies in the game's folder, which other users may share: a
// name there that another user's file or link holds is not ours to write
// through or replace. Otherwise the save's own rule decides (a link is
// followed only where no other user could have made it). A refusal's text
// names the file and what to do; the user reads it in a notice, whose start
// shows first.
bool CHttpDownloader::OpenFile() {
  std::string refusal = GameFolderForeignFileText(localFile);
  if (refusal.empty()) refusal = FindSaveTarget(localFile).refusal;
  int err = 0;
  if (refusal.empty()) {
    m_file = std::make_unique<AtomicFile>(localFile);
    if (m_file->Open()) return true;
    err = errno;
    m_file.reset();
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  m_error = refusal.empty() ? DownloaderMessage(111, ErrnoText(err)) : refusal;
  return false;
}

int CHttpDownloader::Start() {
  if (!NormaliseUrl(url) || !OpenFile()) {
    m_state = kFailed;
    return 1;
  }
  try {
    m_worker = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    m_file.reset();
    m_state = kFailed;
  }
  return 1;
}

void CHttpDownloader::FailWithCode(int message, const std::string& code) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_error = DownloaderMessage(message, code);
  }
  m_file->Abort();
  Finish(true);
}

void CHttpDownloader::Fail(int message) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_error = DownloaderMessage(message);
  }
  Finish(true);
}

// Stopped from outside: nobody reads what came so far.
void CHttpDownloader::Abandon() {
  m_file->Abort();
  Finish(true);
}

void CHttpDownloader::Finish(bool error) {
  m_finished = true;
  if (error && m_abort) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_error.clear();  // nobody waits for it any more
  }
  m_state = (error || m_abort) ? kFailed : kDone;
}

void CHttpDownloader::Run() {
  HttpRequestOptions options;
  options.agent = agent;
  std::string why;
  std::unique_ptr<HttpRequest> request = m_http.Get(url, options, &why);
  if (!request) return FailWithCode(105, why);
  const int64_t end = NowMs() + totalTimeoutMs;
  int64_t deadline = std::min(NowMs() + connectTimeoutMs, end);
  bool body = false;
  size_t received = 0;
  char piece[kPieceSize];
  for (;;) {
    if (m_abort) return Abandon();
    const HttpRequest::Status status = request->Poll();
    if (!body && status != HttpRequest::Status::Pending) {
      // 401 and 407 would need the user's credentials, which nobody asks for
      // here: they fail like any other reply but 200 and 206.
      const int code = request->ResponseCode();
      if (code == 0) return status == HttpRequest::Status::Failed ? FailWithCode(106, request->Error()) : Fail(107);
      if (code != 200 && code != 206) return FailWithCode(108, std::to_string(code));
      body = true;
      deadline = std::min(NowMs() + readTimeoutMs, end);
    }
    if (body) {
      bool gotBytes = false;
      while (!m_abort && request->Available() > 0) {
        const size_t n = request->Read(piece, sizeof piece);
        if (n > maxBytes - received) return FailWithCode(109, "reply too large");
        received += n;
        if (!m_file->Write(piece, n)) return FailWithCode(109, ErrnoText(errno));
        gotBytes = true;
      }
      if (gotBytes) deadline = std::min(NowMs() + readTimeoutMs, end);
      if (m_abort) continue;
      if (status == HttpRequest::Status::Failed) return FailWithCode(109, request->Error());
      if (status == HttpRequest::Status::Done && request->Available() == 0) {
        // Renamed over the local file before the state says done.
        if (const SaveResult saved = m_file->Commit(); !saved) return FailWithCode(109, saved.error);
        return Finish(false);
      }
    } else if (status == HttpRequest::Status::Failed) {
      return FailWithCode(106, request->Error());
    }
    if (NowMs() > deadline) return FailWithCode(body ? 109 : 106, "timed out");
    request->Wait(kWaitStepMs);
  }
}

std::string PercentEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string BlacklistQueryUrl(const std::string& host, const std::string& user, const std::string& password,
                              const std::vector<uint32_t>& ids) {
  if (host.empty()) return {};
  std::string url = "http://" + host + ":1040/dbrequest.php?tool=ORV&name=" + PercentEncode(user) +
                    "&pw=" + PercentEncode(password) + "&ids=";
  for (uint32_t id : ids) url += std::to_string(id) + ",";
  return url;
}
