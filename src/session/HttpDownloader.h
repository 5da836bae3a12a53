#pragma once
// One HTTP resource fetched into a local file on a worker thread, while the
// user-interface thread goes on and polls State(). Used by the online cheater
// lookup of the in-game control.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class AtomicFile;
class HttpClient;

class CHttpDownloader {
 public:
  enum { kRunning = -1, kDone = 1, kFailed = 2 };

  explicit CHttpDownloader(HttpClient& http);
  // Stops a running transfer at its next step and waits for the worker: the
  // worker checks the stop flag at least every 100 ms, so this never hangs.
  // A transfer stopped so leaves the local file as it was.
  ~CHttpDownloader();
  CHttpDownloader(const CHttpDownloader&) = delete;
  CHttpDownloader& operator=(const CHttpDownloader&) = delete;

  // Set by the creator before Start.
  std::string url;
  std::string localFile;
  std::string agent = "ORV";
  // No connection or reply headers within this time, or no body bytes for
  // this long, ends the transfer as failed.
  int connectTimeoutMs = 20000;
  int readTimeoutMs = 30000;
  // The whole transfer ends as failed after this long, however slowly the
  // bytes keep coming.
  int totalTimeoutMs = 60000;
  // A longer body ends the transfer as failed: its reader takes no more.
  size_t maxBytes = 16u << 20;

  // Prepares the file and starts the worker; always 1. The outcome is State().
  // The body is saved as every file orv writes (platform/AtomicFile.h): into
  // a temporary file beside the one the local file's name leads to, renamed
  // over it once the transfer is done; a failed transfer leaves the name as
  // it was. A name that another user's file holds, or a link another user
  // could have made, is refused at once.
  int Start();
  // kRunning until the transfer ends, then kDone or kFailed. Written last by
  // the worker, after the rename: once it is not kRunning the file and
  // ErrorText are final.
  int State() const { return m_state.load(); }
  // The message of the failure, for the user-interface thread to show (no
  // box is ever opened from the worker); "" when there was none to show.
  std::string ErrorText() const;

 private:
  void Run();
  void FailWithCode(int message, const std::string& code);
  void Fail(int message);
  void Finish(bool error);
  void Abandon();
  bool OpenFile();

  HttpClient& m_http;
  std::atomic<int> m_state{kRunning};
  std::atomic<bool> m_abort{false};
  std::atomic<bool> m_finished{false};
  std::unique_ptr<AtomicFile> m_file;
  std::thread m_worker;
  mutable std::mutex m_mutex;
  std::string m_error;
};

// The message texts of the downloader by number; %1 is the code.
std::string DownloaderMessage(int message, const std::string& code = "");

// The address of an online cheater lookup: "http://HOST:1040/dbrequest.php?
// tool=ORV&name=USER&pw=PASSWORD&ids=ID1,ID2,...," with user and password
// percent-encoded. "" when no host is set (no request is then made).
std::string BlacklistQueryUrl(const std::string& host, const std::string& user, const std::string& password,
                              const std::vector<uint32_t>& ids);
// RFC 3986: every byte but the unreserved ones as %XX.
std::string PercentEncode(const std::string& text);
