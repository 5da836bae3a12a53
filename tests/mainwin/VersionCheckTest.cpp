#include "mainwin/VersionCheck.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

#include "mainwin/MainTick.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "support/HttpTestServer.h"
#include "support/RunTool.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"

namespace {

struct RecordingHost : MainTickHost {
  std::vector<std::function<void()>> posted;
  int destroyed = 0;
  void PostModal(std::function<void()> fn) override { posted.push_back(std::move(fn)); }
  void DestroyMainWindow() override { ++destroyed; }
  // Runs what the tick posted, as the event loop would after the handler.
  void RunPosted() {
    auto fns = std::move(posted);
    posted.clear();
    for (auto& fn : fns) fn();
  }
};

class VersionCheckTest : public ::testing::Test {
 protected:
  // One server for the suite: starting the interpreter is the slow part.
  static void SetUpTestSuite() {
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    s_dir = new TempDir;
    s_server = new HttpTestServer(s_dir->Path());
  }
  static void TearDownTestSuite() {
    delete s_server;
    delete s_dir;
  }
  void SetUp() override { ASSERT_TRUE(server.Running()) << "python3 http.server did not start"; }

  // Runs tick steps until the check is done or `until` holds; bounded in
  // real time (the server answers from another process).
  void TickUntil(const std::function<bool()>& until = [] { return false; }, int maxMs = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (check.ReplyCode() != kReplyDone && !until() && std::chrono::steady_clock::now() < deadline) {
      VersionCheckTickStep(check, prompt, host);
      usleep(2000);
    }
  }

  static inline TempDir* s_dir = nullptr;
  static inline HttpTestServer* s_server = nullptr;
  HttpTestServer& server = *s_server;
  FakeClock clock;
  ScriptedPrompt prompt;
  RecordingHost host;
  CVersionCheck check{CurlHttpClient::Instance(), clock};
};

TEST(VersionCheckTextTest, AddressAndNotice) {
  EXPECT_EQ(VersionCheckAddress("http://127.0.0.1:8/orv/%s.txt", "V0.40"), "http://127.0.0.1:8/orv/V0_40.txt");
  EXPECT_EQ(VersionCheckAddress("", "V0.40"), "");
  const std::string notice = StartupNotice("V0.40");
  EXPECT_EQ(notice, "orvstart--V0_40");
  EXPECT_EQ(notice.size(), 15u);
}

TEST_F(VersionCheckTest, RepliesAndWhatTheTickDoes) {
  struct Case {
    const char* name;
    std::string body;
    std::string shown;  // "" = no box
    bool ends;
  };
  const std::string longText(3000, 'x');
  const Case cases[] = {
      {"accepted", "ORVVER:ok", "", false},
      {"show and go on", "ORVVER:nok1 Please <b>update</b>", "Please <b>update</b>", false},
      {"show and end", "ORVVER:nok0 This version is blocked", "This version is blocked", true},
      {"end silently", "ORVVER:nok2 ignored text", "", true},
      {"nok1 with nothing behind", "ORVVER:nok1", "", false},
      {"not a version reply", "<html>ORVVER:nok0 x</html>", "", false},
      {"message cut", "ORVVER:nok1 " + longText, longText.substr(0, kVersionMessageMax), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompt.shown.clear();
    host.destroyed = 0;
    check.SetReplyCode(kReplyUnread);
    server.Set("/V0_40.txt", {.body = c.body, .redirect = ""});
    ASSERT_EQ(check.StartVersionCheck(VersionCheckAddress(server.Url("/%s.txt"), "V0.40")), 1);
    TickUntil();
    ASSERT_EQ(check.ReplyCode(), kReplyDone);
    EXPECT_EQ(check.ReplyText(), c.body.substr(0, kVersionReplyBuffer - 1));
    // The box comes only after the tick's handler has returned; more ticks add nothing.
    EXPECT_TRUE(prompt.shown.empty());
    VersionCheckTickStep(check, prompt, host);
    host.RunPosted();
    if (c.shown.empty()) {
      EXPECT_TRUE(prompt.shown.empty());
    } else {
      ASSERT_EQ(prompt.shown.size(), 1u);
      EXPECT_EQ(prompt.shown[0].text, c.shown);
      EXPECT_EQ(prompt.shown[0].caption, "ORV notification");
      EXPECT_EQ(prompt.shown[0].icon, PromptIcon::Information);
    }
    EXPECT_EQ(host.destroyed, c.ends ? 1 : 0);
  }
  EXPECT_NE(server.Log().find("/V0_40.txt ORV\n"), std::string::npos) << server.Log();
}

TEST_F(VersionCheckTest, RedirectIsFollowed) {
  server.Set("/old.txt", {.body = "", .redirect = "/new.txt"});
  server.Set("/new.txt", {.body = "ORVVER:nok1 moved", .redirect = ""});
  check.StartVersionCheck(server.Url("/old.txt"));
  TickUntil();
  host.RunPosted();
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].text, "moved");
}

// No answer: a redirect loop, a refused connection, and error pages whose
// text reads as a reply that would end the program.
TEST_F(VersionCheckTest, NoAnswerEndsSilently) {
  server.Set("/loop", {.body = "", .redirect = "/loop"});
  server.Set("/missing/V0_40.txt", {.body = "ORVVER:nok0 Not Found", .status = 404, .redirect = ""});
  server.Set("/broken/V0_40.txt", {.body = "ORVVER:nok0 Internal error", .status = 500, .redirect = ""});
  for (const std::string& url : {server.Url("/loop"), std::string("http://127.0.0.1:1/V0_40.txt"),
                                 server.Url("/missing/V0_40.txt"), server.Url("/broken/V0_40.txt")}) {
    SCOPED_TRACE(url);
    check.SetReplyCode(kReplyUnread);
    check.StartVersionCheck(url);
    TickUntil([&] { return check.RequestState() == kVersionFailed; });
    EXPECT_EQ(check.RequestState(), kVersionFailed);
    VersionCheckTickStep(check, prompt, host);
    EXPECT_EQ(check.ReplyCode(), kReplyDone);
  }
  EXPECT_TRUE(host.posted.empty());
  EXPECT_EQ(host.destroyed, 0);
}

// Replies that never complete are given up 25 s after the start (fake
// clock), and one that comes later is ignored.
TEST_F(VersionCheckTest, GivenUpAfterTheLimit) {
  struct Case {
    const char* name;
    HttpTestServer::Reply reply;
    int waitForState;
  };
  const Case cases[] = {
      {"held back", {.body = "ORVVER:nok0 late", .held = true, .redirect = ""}, kVersionIssued},
      {"no Content-Length", {.body = "ORVVER:nok0 unknown length", .noLength = true, .redirect = ""}, kVersionHandle},
      {"longer than the buffer", {.body = "ORVVER:nok0 " + std::string(5000, 'y'), .redirect = ""}, kVersionReading},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    check.SetReplyCode(kReplyUnread);
    server.Set("/v.txt", c.reply);
    check.StartVersionCheck(server.Url("/v.txt"));
    // Let the reply arrive as far as it will, then run a while longer.
    TickUntil([&] { return check.RequestState() == c.waitForState && check.ReplyText().size() >= 4000; }, 1500);
    EXPECT_EQ(check.RequestState(), c.waitForState);
    clock.Advance(kVersionCheckLimitMs);
    VersionCheckTickStep(check, prompt, host);
    EXPECT_NE(check.ReplyCode(), kReplyDone) << "given up at exactly 25 000 ms";
    clock.Advance(1);
    VersionCheckTickStep(check, prompt, host);
    EXPECT_EQ(check.ReplyCode(), kReplyDone);
    server.Release();
    for (int i = 0; i < 20; ++i) VersionCheckTickStep(check, prompt, host);
    host.RunPosted();
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(host.destroyed, 0);
  }
}

TEST_F(VersionCheckTest, ProbePrintsStatesCodeAndMessage) {
  server.Set("/p/V0_40.txt", {.body = "ORVVER:nok1 probe text", .redirect = ""});
  const ToolRun run = RunTool(BuildProgram("orv-probe"), {"version-check", server.Url("/p/%s.txt")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = run.Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines.front().find("\"state\":3"), std::string::npos) << lines.front();
  EXPECT_EQ(lines.back(), "{\"state\":1,\"code\":3,\"message\":\"probe text\",\"bytes\":22}");
}

}  // namespace
