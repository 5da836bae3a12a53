// The downloader against Python's http.server on 127.0.0.1.
#include "session/HttpDownloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/HttpClient.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"

namespace {

// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

HttpTestServer::Reply R(std::string body, int status = 200, bool noLength = false, bool held = false) {
  HttpTestServer::Reply r;
  r.body = std::move(body);
  r.status = status;
  r.noLength = noLength;
  r.held = held;
  return r;
}

// The worker's end, waited for in bounded steps (a loaded machine may be slow).
int WaitForEnd(const CHttpDownloader& d) {
  for (int i = 0; i < 2000 && d.State() == CHttpDownloader::kRunning; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return d.State();
}

class HttpDownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server.Running()) GTEST_SKIP() << "python3 http.server not available";
  }
  std::unique_ptr<CHttpDownloader> Start(const std::string& url) {
    auto d = std::make_unique<CHttpDownloader>(CurlHttpClient::Instance());
    d->url = url;
    d->localFile = file;
    d->Start();
    return d;
  }
  TempDir dir;
  TempDir serverDir;
  HttpTestServer server{serverDir.Path()};
  std::string file = dir.Path() + "/reply.tmp";
};

// A failed transfer leaves the local file as it was (here an earlier reply),
// and nothing else in its folder.
TEST_F(HttpDownloaderTest, RepliesEndInTheirStateWithTheRightFile) {
  struct Case {
    const char* name;
    HttpTestServer::Reply reply;
    int state;
    bool replaced;
    std::string body;
    std::string error;
  };
  const std::string big(50000, 'x');
  const Case cases[] = {
      {"ok", R("a//5//r//d//\n"), CHttpDownloader::kDone, true, "a//5//r//d//\n", ""},
      {"partial content", R("part", 206), CHttpDownloader::kDone, true, "part", ""},
      {"without length", R(big, 200, true), CHttpDownloader::kDone, true, big, ""},
      {"empty body", R(""), CHttpDownloader::kDone, true, "", ""},
      {"not found", R("gone", 404), CHttpDownloader::kFailed, false, "",
       "Failed to receive a valid HTTP response from the server"},
      // No credentials dialog here: an authentication request fails.
      {"unauthorised", R("who?", 401), CHttpDownloader::kFailed, false, "",
       "Failed to receive a valid HTTP response from the server"},
      {"proxy auth", R("who?", 407), CHttpDownloader::kFailed, false, "",
       "Failed to receive a valid HTTP response from the server"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = "/reply" + std::to_string(n++);
    server.Set(path, c.reply);
    std::ofstream(file) << "old contents";
    auto d = Start(server.Url(path));
    EXPECT_EQ(WaitForEnd(*d), c.state);
    EXPECT_EQ(Contents(file), c.replaced ? c.body : "old contents");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"reply.tmp"});
    EXPECT_EQ(d->ErrorText(), c.error);
  }
}

TEST_F(HttpDownloaderTest, AddressWithoutSchemeIsFetchedOverHttp) {
  server.Set("/x", R("body"));
  auto d = Start(server.Url("/x").substr(std::string("http://").size()));
  EXPECT_EQ(WaitForEnd(*d), CHttpDownloader::kDone);
  EXPECT_EQ(Contents(file), "body");
}

TEST_F(HttpDownloaderTest, NobodyListeningFailsWithTheConnectMessage) {
  auto d = Start("http://127.0.0.1:1/nothing");
  EXPECT_EQ(WaitForEnd(*d), CHttpDownloader::kFailed);
  EXPECT_EQ(d->ErrorText().rfind("An error occurred connecting to the server, Error:", 0), 0u) << d->ErrorText();
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{}) << "nothing left behind";
}

// Without the HTTP library a download fails with the loader's reason and
// leaves no file.
TEST_F(HttpDownloaderTest, WithoutTheHttpLibraryTheDownloadFailsWithTheReason) {
  server.Set("/x", R("body"));
  CurlHttpClient missing("liborv-missing.so.0");
  auto d = std::make_unique<CHttpDownloader>(missing);
  d->url = server.Url("/x");
  d->localFile = file;
  d->Start();
  EXPECT_EQ(WaitForEnd(*d), CHttpDownloader::kFailed);
  EXPECT_EQ(d->ErrorText(),
            "An error occurred while attempting to download the file, Error:The HTTP library could not be loaded: "
            "liborv-missing.so.0: cannot open shared object file: No such file or directory");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{}) << "nothing left behind";
}

TEST_F(HttpDownloaderTest, FileThatCannotBeOpenedFailsAtOnce) {
  auto d = std::make_unique<CHttpDownloader>(CurlHttpClient::Instance());
  d->url = server.Url("/x");
  d->localFile = dir.Path() + "/missing/folder/reply.tmp";
  d->Start();
  EXPECT_EQ(d->State(), CHttpDownloader::kFailed);
  EXPECT_EQ(d->ErrorText().rfind("An error occured while opening the file to be downloaded, Error:", 0), 0u);
}

TEST_F(HttpDownloaderTest, SilentServerTimesOut) {
  server.Set("/silent", R("late", 200, false, true));
  auto d = std::make_unique<CHttpDownloader>(CurlHttpClient::Instance());
  d->url = server.Url("/silent");
  d->localFile = file;
  d->connectTimeoutMs = 300;
  d->Start();
  EXPECT_EQ(WaitForEnd(*d), CHttpDownloader::kFailed);
  EXPECT_EQ(d->ErrorText(), "An error occurred connecting to the server, Error:timed out");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{}) << "nothing left behind";
}

TEST_F(HttpDownloaderTest, BodyThatStopsTimesOut) {
  HttpTestServer::Reply r = R(std::string(3000, 'y'));
  r.holdAfter = 1000;
  server.Set("/stalls", r);
  auto d = std::make_unique<CHttpDownloader>(CurlHttpClient::Instance());
  d->url = server.Url("/stalls");
  d->localFile = file;
  d->readTimeoutMs = 300;
  d->Start();
  EXPECT_EQ(WaitForEnd(*d), CHttpDownloader::kFailed);
  EXPECT_EQ(d->ErrorText(), "An error occurred while downloading the file, Error:timed out");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{}) << "nothing left behind";
}

// A server that never stops sending, slowly (no read time-out ever fires)
// or fast: the overall deadline or the size cap ends the transfer, and no
// partial file is left behind.
TEST_F(HttpDownloaderTest, EndlessRepliesAreGivenUp) {
  struct Case {
    const char* name;
    int piece, pauseMs;
    int totalTimeoutMs;
    size_t maxBytes;
    std::string error;
  } cases[] = {
      {"trickle", 1, 20, 700, 16u << 20, "An error occurred while downloading the file, Error:timed out"},
      {"flood", 65536, 0, 60000, 1u << 20, "An error occurred while downloading the file, Error:reply too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpTestServer::Reply r;
    r.streamPiece = c.piece;
    r.streamPauseMs = c.pauseMs;
    server.Set(std::string("/") + c.name, r);
    auto d = std::make_unique<CHttpDownloader>(CurlHttpClient::Instance());
    d->url = server.Url(std::string("/") + c.name);
    d->localFile = file;
    d->totalTimeoutMs = c.totalTimeoutMs;
    d->maxBytes = c.maxBytes;
    d->Start();
    EXPECT_EQ(WaitForEnd(*d), CHttpDownloader::kFailed);
    EXPECT_EQ(d->ErrorText(), c.error);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{}) << "nothing left behind";
  }
}

// While the body comes in, it goes to a temporary file beside the local
// file, whose name still leads to what it held: a reader sees the whole
// reply or none. Deleting the downloader while the server holds the rest of
// the body back returns without waiting for the server (the default
// time-outs are long), and takes the partial file away.
TEST_F(HttpDownloaderTest, DeletingMidTransferDoesNotHang) {
  HttpTestServer::Reply r = R(std::string(3000, 'z'));
  r.holdAfter = 1000;
  server.Set("/held", r);
  std::ofstream(file) << "old contents";
  auto d = Start(server.Url("/held"));
  // The one name beside the local file.
  auto partial = [&] {
    for (const std::string& name : Names(dir.Path()))
      if (name != "reply.tmp") return dir.Path() + "/" + name;
    return std::string();
  };
  for (int i = 0; i < 500 && (partial().empty() || Contents(partial()).size() < 1000); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Contents(partial()).size(), 1000u);
  EXPECT_EQ(Contents(file), "old contents");
  EXPECT_EQ(d->State(), CHttpDownloader::kRunning);
  const auto before = std::chrono::steady_clock::now();
  d.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"reply.tmp"});
  EXPECT_EQ(Contents(file), "old contents");
}

TEST(BlacklistQueryUrl, IdsEachEndWithACommaAndCredentialsAreEncoded) {
  EXPECT_EQ(BlacklistQueryUrl("127.0.0.1", "me", "pw", {5, 70}),
            "http://127.0.0.1:1040/dbrequest.php?tool=ORV&name=me&pw=pw&ids=5,70,");
  EXPECT_EQ(BlacklistQueryUrl("127.0.0.1", "a&b=c d", "p%w#/?", {4294967295u}),
            "http://127.0.0.1:1040/dbrequest.php?tool=ORV&name=a%26b%3Dc%20d&pw=p%25w%23%2F%3F&ids=4294967295,");
  EXPECT_EQ(BlacklistQueryUrl("", "me", "pw", {5}), "");
}

}  // namespace
