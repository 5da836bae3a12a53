#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <thread>

#include "mainwin/InstanceChannel.h"
#include "platform/AtomicFile.h"
#include "mainwin/PendingCommand.h"
#include "mainwin/RunningCopies.h"
#include "mainwin/StartupDecision.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"

TEST(UrlCommandLine, SchemeSlashAndCase) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> command;
  } cases[] = {
      {{"-URL:orv://127.0.0.1:27015/"}, "127.0.0.1:27015"},
      {{"-URL:ORV://PassWord@127.0.0.1:27016"}, "PassWord@127.0.0.1:27016"},
      {{"-URL:127.0.0.1"}, "127.0.0.1"},            // no scheme: taken whole
      {{"-url:orv://127.0.0.1"}, std::nullopt},    // the switch is case-sensitive
      {{"-URL:orv://"}, ""},
      {{"-URL:orv://host/"}, "host"},
      {{}, std::nullopt},
      {{"-URL:orv://a", "b/"}, "a b"},              // one command line
      // A bare link as the only argument, as openers fill a desktop entry's %u.
      {{"orv://127.0.0.5:27015/"}, "127.0.0.5:27015"},
      {{"OrV://pw@127.0.0.5"}, "pw@127.0.0.5"},
      {{"orv://a", "b"}, std::nullopt},             // only when it stands alone
      {{"127.0.0.5:27015"}, std::nullopt},
      {{"http://127.0.0.5/"}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseUrlCommandLine(c.args), c.command);
}

namespace {
struct FakeWorld {
  std::vector<int> pids = {100};  // running orv copies, in process order
  std::map<int, bool> hasWindow;
  std::map<int, bool> hasSocket;  // in this start's runtime folder
  std::vector<std::pair<int, std::string>> handed;
  std::map<std::string, int> ini;
  ScriptedPrompt prompt;

  StartupEnvironment Env() {
    StartupEnvironment e;
    e.ownPid = pids.back();
    e.findOrvProcess = [this](int n) { return n >= 1 && n <= static_cast<int>(pids.size()) ? pids[n - 1] : 0; };
    e.hasHandOverSocket = [this](int pid) { return hasSocket[pid]; };
    e.handOver = [this](int pid, const std::string& cmd) {
      if (!hasWindow[pid]) return false;
      handed.emplace_back(pid, cmd);
      return true;
    };
    e.readSettingInt = [this](const std::string& k, int d) { return ini.count(k) ? ini[k] : d; };
    e.writeSettingInt = [this](const std::string& k, int v) { ini[k] = v; };
    e.prompt = &prompt;
    return e;
  }
};
}  // namespace

TEST(StartupDecision, SecondCopyRulesTable) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool otherRuns;
    int onlyOne;
    int dontViewAgain;
    bool otherHasWindow;
    StartupResult result;
    std::string handed;  // command handed over, if any
    size_t messages;
    bool otherHasSocket = true;
  } cases[] = {
      {"alone", {}, false, 1, 0, true, StartupResult::RunNormally, "", 0},
      {"several allowed", {}, true, 0, 0, true, StartupResult::RunNormally, "", 0},
      {"only one: warn once", {}, true, 1, 0, true, StartupResult::HandedOver, "activate", 1},
      {"only one: warned before", {}, true, 1, 1, true, StartupResult::HandedOver, "activate", 0},
      {"link always handed", {"-URL:orv://127.0.0.1:27016/"}, true, 0, 0, true, StartupResult::HandedOver,
       "127.0.0.1:27016", 0},
      {"bare link handed", {"orv://127.0.0.1:27016/"}, true, 0, 0, true, StartupResult::HandedOver,
       "127.0.0.1:27016", 0},
      {"no window yet", {"-URL:orv://127.0.0.1"}, true, 0, 0, false, StartupResult::RunNormally, "", 0},
      // A live copy of another desktop session or data folder: its socket is
      // not in this start's runtime folder, so it is no running copy here.
      {"only one: a copy elsewhere", {}, true, 1, 0, true, StartupResult::RunNormally, "", 0, false},
      {"link: a copy elsewhere", {"-URL:orv://127.0.0.1"}, true, 1, 0, true, StartupResult::RunNormally, "", 0,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_pendingCommand.clear();
    FakeWorld w;
    if (c.otherRuns) w.pids = {50, 100};
    w.hasWindow[50] = c.otherHasWindow;
    w.hasSocket[50] = c.otherHasSocket;
    w.ini["OnlyOneInstance"] = c.onlyOne;
    w.ini["dont_view_again"] = c.dontViewAgain | 4;
    EXPECT_EQ(DecideStartup(c.args, w.Env()), c.result);
    EXPECT_EQ(w.prompt.shown.size(), c.messages);
    if (c.handed.empty()) {
      EXPECT_TRUE(w.handed.empty());
    } else {
      ASSERT_EQ(w.handed.size(), 1u);
      EXPECT_EQ(w.handed[0], std::make_pair(50, c.handed));
    }
    if (c.otherRuns && c.otherHasSocket && c.onlyOne && c.args.empty()) {
      EXPECT_EQ(w.ini["dont_view_again"], 5) << "bit 0 set, others kept";
    } else {
      EXPECT_EQ(w.ini["dont_view_again"], c.dontViewAgain | 4) << "untouched";
    }
  }
  g_pendingCommand.clear();
}

TEST(InstanceChannel, HandsOverTextAndAnswers) {
  TempDir dir;
  PollEventLoop loop;
  CInstanceChannel channel(loop, SystemClock::Instance());
  std::string got;
  channel.SetReceiver([&](const std::string& t) { got = t; });
  ASSERT_TRUE(channel.Listen(dir.Path(), 4242));
  const std::string path = CInstanceChannel::SocketPath(dir.Path(), 4242);
  EXPECT_TRUE(CInstanceChannel::HasSocket(dir.Path(), 4242));
  EXPECT_FALSE(CInstanceChannel::HasSocket(dir.Path(), 4243));
  // Another running copy's socket is seen; one's own, a file by a socket's
  // name, or the socket of a copy that is gone, is not.
  const int self = static_cast<int>(::getpid());
  CInstanceChannel running(loop, SystemClock::Instance());
  ASSERT_TRUE(running.Listen(dir.Path(), self));
  EXPECT_TRUE(CInstanceChannel::HasOtherSockets(dir.Path(), 4242));
  running.Close();
  EXPECT_FALSE(CInstanceChannel::HasOtherSockets(dir.Path(), 4242));
  ASSERT_TRUE(AtomicFile::Save(CInstanceChannel::SocketPath(dir.Path(), self), "not a socket"));
  EXPECT_FALSE(CInstanceChannel::HasOtherSockets(dir.Path(), 4242));
  ASSERT_EQ(::unlink(CInstanceChannel::SocketPath(dir.Path(), self).c_str()), 0);
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  CInstanceChannel killed(loop, SystemClock::Instance());
  ASSERT_TRUE(killed.Listen(dir.Path(), static_cast<int>(gone)));
  EXPECT_FALSE(CInstanceChannel::HasOtherSockets(dir.Path(), 4242)) << "its pid names no process";
  killed.Close();

  bool sent = false;
  std::thread sender([&] { sent = CInstanceChannel::Send(path, "pw@127.0.0.1:27016", 2000); });
  loop.RunUntil([&] { return !got.empty(); }, 2000);
  loop.RunOnce(10);
  sender.join();
  EXPECT_TRUE(sent);
  EXPECT_EQ(got, "pw@127.0.0.1:27016");

  // A long command is cut to what fits the receiver's buffer.
  got.clear();
  std::thread longSender([&] { CInstanceChannel::Send(path, std::string(500, 'a'), 2000); });
  loop.RunUntil([&] { return !got.empty(); }, 2000);
  longSender.join();
  EXPECT_EQ(got.size(), CInstanceChannel::kSendLimit);

  channel.Close();
  EXPECT_NE(access(path.c_str(), F_OK), 0) << "socket removed on close";
  EXPECT_FALSE(CInstanceChannel::HasSocket(dir.Path(), 4242));
}

TEST(InstanceChannel, BadFramesAreDroppedAndStaleSocketsRemoved) {
  TempDir dir;
  PollEventLoop loop;
  CInstanceChannel channel(loop, SystemClock::Instance());
  int calls = 0;
  channel.SetReceiver([&](const std::string&) { ++calls; });
  ASSERT_TRUE(channel.Listen(dir.Path(), 7));
  const std::string path = CInstanceChannel::SocketPath(dir.Path(), 7);

  auto rawSend = [&](const std::string& bytes) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    loop.RunUntil([] { return false; }, 50);
    close(fd);
  };
  rawSend(std::string("\x01\x02\x03\x04\x05\x00\x00\x00hello", 13));  // wrong tag
  rawSend(std::string("\xDF\x9B\x57\x13\xFF\xFF\xFF\x7F", 8));          // absurd length
  EXPECT_EQ(calls, 0);

  // A socket file whose owner is gone is cleaned up by the next sender.
  const std::string stale = CInstanceChannel::SocketPath(dir.Path(), 99);
  {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", stale.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    close(fd);
  }
  EXPECT_FALSE(CInstanceChannel::Send(stale, "activate", 500));
  EXPECT_NE(access(stale.c_str(), F_OK), 0);
}

// Only our own user's copies of this very program count as running copies.
TEST(RunningCopies, SameUserAndSameExecutableOnly) {
  const ProcessInfo self{300, "/opt/orv/bin/orv", "orv", "orv", 1000, 0};
  const std::vector<ProcessInfo> processes = {
      {100, "/opt/orv/bin/orv", "orv", "orv", 1001, 0},              // another user's copy
      {150, "/home/u/bin/orv", "orv", "orv", 1000, 0},               // another program named orv
      {160, "", "/usr/bin/python3", "orv", 1000, 0},                 // a script called orv
      {200, "/opt/orv/bin/orv (deleted)", "orv", "orv", 1000, 0},  // started before an update
      {250, "/usr/bin/bash", "bash", "bash", 1000, 0},
      {300, "/opt/orv/bin/orv", "orv", "orv", 1000, 0},              // this copy
  };
  EXPECT_EQ(RunningCopies(processes, self), (std::vector<int>{200, 300}));
  EXPECT_EQ(RunningCopies({processes[0]}, self), std::vector<int>{});
}
