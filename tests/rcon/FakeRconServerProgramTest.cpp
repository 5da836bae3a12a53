// The fake rcon server program (orv-fake-rcon-server) that later rounds try
// the real window against: it starts, takes a session, forgets its challenge
// on SIGUSR1 (the session carries on with a new one), and quits on SIGTERM.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "rcon/RconConsole.h"
#include "rcon/RconTestSupport.h"
#include "support/ProcessTestUtil.h"
#include "support/RunTool.h"

namespace {
class FakeRconServerProgramTest : public RconSessionFixture {
 protected:
  std::string Output() const {
    std::ifstream in(outPath);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Waits for `part` in the program's output; the session's loop runs meanwhile.
  bool OutputHas(const std::string& part) {
    return loop.RunUntil([&] { return Output().find(part) != std::string::npos; }, 5000);
  }
  // Starts the program with its stdout in a file of the scratch folder.
  pid_t Start(const std::vector<std::string>& args) {
    outPath = dir.Path() + "/fake-rcon-server.out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all{BuildProgram("orv-fake-rcon-server")};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }
  std::string outPath;
};
}  // namespace

TEST_F(FakeRconServerProgramTest, TakesASessionAndRenewsItsChallengeOnSignal) {
  KillOnExit guard;
  const pid_t pid = Start({"--password", "secret", "--log-every", "0", "--seconds", "60"});
  ASSERT_GT(pid, 0);
  guard.Add(pid);
  ASSERT_TRUE(OutputHas("\"event\":\"ready\"")) << Output();
  const std::string out = Output();
  const size_t at = out.find("\"port\":");
  ASSERT_NE(at, std::string::npos);
  General().serverPort = std::atoi(out.c_str() + at + 7);
  ASSERT_GT(General().serverPort, 0);

  General().ToggleConnection();
  ASSERT_TRUE(Pump([&] { return State() == RconState::Ready; })) << console.All();
  EXPECT_EQ(General().hostName, "Fake Rcon Server");
  const std::string old = Socket().challenge;

  ASSERT_EQ(::kill(pid, SIGUSR1), 0);
  ASSERT_TRUE(OutputHas("\"event\":\"new-challenge\""));
  ASSERT_EQ(ConsoleSend(*session, "say after the restart", ConsolePrefix{}), ConsoleSendResult::Sent);
  ASSERT_TRUE(OutputHas("{\"event\":\"command\",\"text\":\"say after the restart\"}")) << Output();
  Settle();
  EXPECT_NE(Socket().challenge, old);
  EXPECT_EQ(State(), RconState::Ready);
  EXPECT_EQ(Output().find("secret"), std::string::npos) << "the password is never printed";

  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  EXPECT_EQ(WaitExitCode(pid, 5000), 0);
  EXPECT_NE(Output().find("\"event\":\"quit\""), std::string::npos);
}
