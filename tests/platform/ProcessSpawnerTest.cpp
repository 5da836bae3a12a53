#include "platform/ProcessSpawner.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/DatagramSocket.h"
#include "platform/ProcessList.h"
#include "support/ProcessTestUtil.h"
#include "support/SignalMasks.h"
#include "support/TempDir.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Listed(int pid) {
  for (const ProcessInfo& p : ListProcesses())
    if (p.pid == pid) return true;
  return false;
}

// A child started behind the helper's back (raw posix_spawn), so the helper
// treats it as someone else's process.
int SpawnRaw(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  std::vector<std::string> copy(words);
  for (auto& w : copy) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  return ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
}

class LinuxProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exe = dir.Path() + "/x.exe";
    ASSERT_TRUE(CopyProgram(exe));
  }
  int Start(const std::string& program, const std::vector<std::string>& args, const std::string& folder = "") {
    auto r = helper.Spawn(program, args, folder);
    cleanup.Add(r.pid);
    return r.pid;
  }

  TempDir dir;
  std::string exe;
  LinuxProcessSpawner& helper = LinuxProcessSpawner::Instance();
  KillOnExit cleanup;
};

}  // namespace

TEST_F(LinuxProcessTest, SpawnedProcessIsListedWithPathArgv0AndName) {
  int pid = Start(exe, {"sleep", "20000"});
  ASSERT_GT(pid, 0);
  ProcessInfo info;
  // /proc shows the new path a moment before the new command line.
  ASSERT_TRUE(PollUntil([&] { return ReadProcess(pid, info) && info.path == exe && info.argv0 == exe; }));
  EXPECT_EQ(info.argv0, exe);
  EXPECT_EQ(info.name, "x.exe");
  EXPECT_EQ(info.uid, ::getuid());
  EXPECT_GT(info.startTime, 0u);
  EXPECT_TRUE(Listed(pid));
  EXPECT_TRUE(helper.IsRunning(pid));
  EXPECT_EQ(helper.WaitForExit(pid, 30), ProcessSpawner::kStillRunning) << "bounded wait times out";

  EXPECT_TRUE(helper.Terminate(pid));
  EXPECT_EQ(helper.WaitForExit(pid, 5000), 128 + SIGKILL);
  EXPECT_FALSE(helper.IsRunning(pid));
  EXPECT_FALSE(Listed(pid));
}

TEST_F(LinuxProcessTest, FinishedChildIsReapedAndItsCodeKept) {
  int pid = Start(exe, {"exit", "7"});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(PollUntil([&] { return !helper.IsRunning(pid); }));
  // Reaped: not even a zombie is left in /proc.
  EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(pid)));
  EXPECT_EQ(helper.WaitForExit(pid, 0), 7);
  EXPECT_EQ(helper.WaitForExit(pid, -1), 7) << "asking again gives the same code";
}

TEST_F(LinuxProcessTest, ZombiesAreNotListed) {
  int pid = SpawnRaw({exe, "exit", "0"});
  ASSERT_GT(pid, 0);
  // Not reaped on purpose: it stays a zombie until waitpid below.
  ASSERT_TRUE(PollUntil([&] { return ReadFile("/proc/" + std::to_string(pid) + "/stat").find(") Z") != std::string::npos; }));
  ProcessInfo info;
  EXPECT_FALSE(ReadProcess(pid, info));
  EXPECT_FALSE(Listed(pid));
  EXPECT_FALSE(helper.IsRunning(pid));
  EXPECT_EQ(helper.WaitForExit(pid, 100), ProcessSpawner::kNoProcess);
  ::waitpid(pid, nullptr, 0);
}

TEST_F(LinuxProcessTest, WaitsForAProcessThatIsNotOurChild) {
  int pid = SpawnRaw({exe, "sleep", "100"});
  ASSERT_GT(pid, 0);
  cleanup.Add(pid);
  EXPECT_TRUE(helper.IsRunning(pid));
  EXPECT_EQ(helper.WaitForExit(pid, 5000), 0) << "ended; the code of a stranger is not known";
  ::waitpid(pid, nullptr, 0);
  EXPECT_EQ(helper.WaitForExit(pid, 100), ProcessSpawner::kNoProcess);
}

TEST_F(LinuxProcessTest, ArgumentsFolderAndDescriptorsReachTheChildAsGiven) {
  // A descriptor opened without close-on-exec, as a careless library might.
  int leaky = ::open("/dev/null", O_RDONLY);
  int leakySocket = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(leaky, 3);
  DatagramSocket udp;
  ASSERT_TRUE(udp.Open(0, PackIPv4(127, 0, 0, 1)));

  // A program path and arguments with blanks, quotes and shell characters.
  const std::string folder = dir.Path() + "/my games";
  std::filesystem::create_directory(folder);
  const std::string program = folder + "/the tool.exe";
  ASSERT_TRUE(CopyProgram(program));
  const std::string report = dir.Path() + "/report.txt";
  const std::vector<std::string> args = {"report", report, "a b", "\"q\"", "$HOME", "x;y", "`id`", ""};
  int pid = Start(program, args, folder);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(helper.WaitForExit(pid, 5000), 0);
  ::close(leaky);
  ::close(leakySocket);

  std::string expected = "cwd=" + folder + "\narg=" + program + "\n";
  for (const std::string& a : args) expected += "arg=" + a + "\n";
  EXPECT_EQ(ReadFile(report), expected) << "no descriptor beyond 0-2 may be inherited";
}

TEST_F(LinuxProcessTest, LocatesProgramsLikeTheLauncher) {
  int error = 0;
  EXPECT_EQ(LinuxProcessSpawner::LocateExecutable("x.exe", dir.Path(), error), exe) << "bare name in the folder";
  EXPECT_EQ(LinuxProcessSpawner::LocateExecutable("./x.exe", dir.Path(), error), dir.Path() + "/./x.exe");
  EXPECT_EQ(LinuxProcessSpawner::LocateExecutable(exe, "/", error), exe);
  std::string onPath = LinuxProcessSpawner::LocateExecutable("true", "", error);
  EXPECT_FALSE(onPath.empty()) << "bare name on PATH";
  EXPECT_EQ(onPath[0], '/');

  const std::string plain = dir.Path() + "/notes.txt";
  std::ofstream(plain) << "text";
  struct Case {
    std::string program, folder;
    int error;
  } failures[] = {
      {"", "", ENOENT},
      {dir.Path() + "/missing", "", ENOENT},
      {"no-such-program-here", dir.Path(), ENOENT},
      {plain, "", EACCES},
      {dir.Path(), "", EACCES},  // a folder is no program
  };
  for (const Case& c : failures) {
    EXPECT_EQ(LinuxProcessSpawner::LocateExecutable(c.program, c.folder, error), "") << c.program;
    EXPECT_EQ(error, c.error) << c.program;
    auto r = helper.Spawn(c.program, {}, c.folder);
    EXPECT_EQ(r.pid, 0);
    EXPECT_EQ(r.error, c.error) << c.program;
  }
  auto r = helper.Spawn(exe, {"exit", "0"}, dir.Path() + "/no such folder");
  EXPECT_EQ(r.pid, 0) << "a missing working folder is an error";
  EXPECT_EQ(r.error, ENOENT);
}

// A started game gets every signal at its default, whatever orv ignores
// (SIGPIPE, SIGXFSZ): an ignored signal stays ignored across exec.
TEST_F(LinuxProcessTest, AStartedProgramGetsEverySignalAtItsDefault) {
  struct sigaction ignore{}, pipeBefore{}, sizeBefore{};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &pipeBefore), 0);
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &sizeBefore), 0);
  const int pid = Start(exe, {"sleep", "20000"});
  ::sigaction(SIGPIPE, &pipeBefore, nullptr);
  ::sigaction(SIGXFSZ, &sizeBefore, nullptr);
  ASSERT_GT(pid, 0);
  ProcessInfo info;
  ASSERT_TRUE(PollUntil([&] { return ReadProcess(pid, info) && info.path == exe; }));
  // Unread, every signal counts as ignored.
  const unsigned long long ignored = SignalMask(pid, "SigIgn").value_or(~0ull);
  EXPECT_EQ(ignored & ((1ull << (SIGPIPE - 1)) | (1ull << (SIGXFSZ - 1))), 0u);
}

TEST_F(LinuxProcessTest, TerminateOnlyOwnUsersProcesses) {
  for (int pid : {0, -1, 1, int(::getpid()), 0x7ffffff0}) EXPECT_FALSE(helper.Terminate(pid)) << pid;
  if (::getuid() != 0) GTEST_SKIP() << "needs root to start a process of another user";
  int pid = Start(exe, {"setuid", "65534", "20000"});
  ASSERT_GT(pid, 0);
  ProcessInfo info;
  ASSERT_TRUE(PollUntil([&] { return ReadProcess(pid, info) && info.uid == 65534; }));
  EXPECT_FALSE(helper.Terminate(pid));
  EXPECT_EQ(helper.WaitForExit(pid, 50), ProcessSpawner::kStillRunning);
}

TEST_F(LinuxProcessTest, ResolvesSymbolicLinksOnly) {
  namespace fs = std::filesystem;
  fs::create_symlink(exe, dir.Path() + "/game");
  fs::create_symlink(dir.Path() + "/game", dir.Path() + "/game2");
  fs::create_symlink(dir.Path() + "/missing", dir.Path() + "/broken");
  EXPECT_EQ(helper.ResolveLink(dir.Path() + "/game"), exe);
  EXPECT_EQ(helper.ResolveLink(dir.Path() + "/game2"), exe) << "a chain is followed to the end";
  EXPECT_EQ(helper.ResolveLink(dir.Path() + "/broken"), std::nullopt);
  EXPECT_EQ(helper.ResolveLink(exe), std::nullopt) << "a plain file is no shortcut";
  EXPECT_EQ(helper.ResolveLink(""), std::nullopt);
}

TEST(ProcessList, OwnProcessIsListed) {
  ProcessInfo self;
  ASSERT_TRUE(ReadProcess(::getpid(), self));
  EXPECT_EQ(self.path, std::filesystem::canonical("/proc/self/exe").string());
  EXPECT_FALSE(ReadProcess(0, self));
  EXPECT_FALSE(ReadProcess(-5, self));
  EXPECT_TRUE(Listed(::getpid()));
  EXPECT_TRUE(ListProcesses("/nonexistent/proc").empty());
}

TEST(ProcessList, StatLinesWithHostileNames) {
  // Any program can name itself; blanks and parentheses must not shift fields.
  const std::string tail = " 1 2 3 4 5 4194560 7 8 9 10 11 12 13 14 15 16 17 0 123456 19 20\n";
  struct Case {
    std::string line;
    bool ok;
    const char* name;
    char state;
  } cases[] = {
      {"42 (x.exe) S" + tail, true, "x.exe", 'S'},
      {"42 (a) Z 1 (b) R" + tail, true, "a) Z 1 (b", 'R'},
      {"42 (two words) R" + tail, true, "two words", 'R'},
      {"42 () S" + tail, true, "", 'S'},
      {"42 (x) S 1 2 3\n", false, "", 0},
      {"42 (x)", false, "", 0},
      {"42 x) S" + tail, false, "", 0},
      {"", false, "", 0},
  };
  for (const Case& c : cases) {
    ProcessInfo info;
    char state = 0;
    unsigned long flags = 0;
    ASSERT_EQ(ParseProcStat(c.line, info, state, flags), c.ok) << c.line;
    if (!c.ok) continue;
    EXPECT_EQ(info.name, c.name);
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(flags, 4194560u);
    EXPECT_EQ(info.startTime, 123456u);
  }
}

TEST(CloseOnExec, PlatformDescriptorsAreNotInherited) {
  DatagramSocket udp;
  ASSERT_TRUE(udp.Open(0, PackIPv4(127, 0, 0, 1)));
  EXPECT_TRUE(::fcntl(udp.Fd(), F_GETFD) & FD_CLOEXEC);
}

TEST_F(LinuxProcessTest, ChildPriorityIsSetWhereAllowed) {
  // The nice value is field 19 of /proc/PID/stat (after the name in brackets).
  auto niceOf = [](int pid) {
    std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 19 && rest >> field; ++i) {
    }
    return std::stoi(field);
  };
  const int ownNice = ::getpriority(PRIO_PROCESS, 0);
  struct Case {
    ChildPriority priority;
    int want;
  } cases[] = {
      {ChildPriority::Normal, ownNice},
      {ChildPriority::Idle, 19},
      // Higher only with the right to it (root here); otherwise it stays normal.
      {ChildPriority::High, ::geteuid() == 0 ? -5 : ownNice},
  };
  for (const Case& c : cases) {
    auto r = helper.SpawnWithPriority(exe, {"sleep", "3000"}, "", c.priority);
    cleanup.Add(r.pid);
    ASSERT_GT(r.pid, 0);
    EXPECT_EQ(niceOf(r.pid), c.want) << static_cast<int>(c.priority);
    helper.Terminate(r.pid);
  }
}
