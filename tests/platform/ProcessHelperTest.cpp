#include "platform/ProcessHelper.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "support/FakeProcessSpawner.h"
#include "support/FakeWindowSystem.h"
#include "support/ProcessTestUtil.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"

namespace {

class ProcessHelperLogic : public ::testing::Test {
 protected:
  FakeProcessSpawner procs;
  FakeWindowSystem windows;
  ScriptedPrompt prompt;
  CProcessHelper helper{procs, windows, &prompt};
};

}  // namespace

TEST(ProcessMatching, ByPathFileNameAndWithoutExtension) {
  ProcessInfo game;
  game.path = "/games/Half-Life/hl.exe";
  struct Case {
    const char* wanted;
    bool matches;
  } cases[] = {
      {"/games/Half-Life/hl.exe", true}, {"/GAMES/half-life/HL.EXE", true}, {"hl.exe", true},
      {"HL.exe", true},                  {"hl", true},                      {"Hl", true},
      {"/games/Half-Life/hl", true},     {"C:\\Sierra\\Half-Life\\hl.exe", true},
      {"/elsewhere/hl.exe", true},  // the file part alone decides, as the original did
      {"", false},                       {"h", false},                      {"hl.ex", false},
      {"hl.exe.exe", false},             {"l.exe", false},                  {"/games/Half-Life/", false},
  };
  for (const Case& c : cases) EXPECT_EQ(CProcessHelper::MatchesExecutable(game, c.wanted), c.matches) << c.wanted;

  ProcessInfo plain;
  plain.path = "/usr/bin/hlds";
  EXPECT_TRUE(CProcessHelper::MatchesExecutable(plain, "hlds"));
  EXPECT_FALSE(CProcessHelper::MatchesExecutable(plain, "hlds.exe")) << "an extension is only ever added";

  ProcessInfo emulated;  // a Windows program under an emulator: its path is the emulator's
  emulated.path = "/usr/lib/wine/wine64-preloader";
  emulated.argv0 = "C:\\Program Files\\ICQ\\icq.exe";
  emulated.name = "icq.exe";
  EXPECT_TRUE(CProcessHelper::MatchesExecutable(emulated, "icq"));
  EXPECT_TRUE(CProcessHelper::MatchesExecutable(emulated, "C:\\Program Files\\ICQ\\icq.exe"));

  ProcessInfo nameless;  // nothing readable: an empty text must not match an empty wish
  EXPECT_FALSE(CProcessHelper::MatchesExecutable(nameless, ""));
  EXPECT_FALSE(CProcessHelper::MatchesExecutable(nameless, "x"));
}

TEST_F(ProcessHelperLogic, FindProcessCountsMatchesAndFollowsShortcuts) {
  procs.Add(10, "/usr/bin/bash");
  procs.Add(11, "/games/hl.exe");
  procs.Add(12, "/other/HL.EXE");
  procs.links["/home/me/Desktop/Half-Life"] = "/games/hl.exe";
  EXPECT_EQ(helper.FindProcess("hl", 0), 11);
  EXPECT_EQ(helper.FindProcess("hl", 1), 11);
  EXPECT_EQ(helper.FindProcess("hl", 2), 12);
  EXPECT_EQ(helper.FindProcess("hl", 3), 0);
  EXPECT_EQ(helper.FindProcess("/home/me/Desktop/Half-Life"), 11);
  EXPECT_EQ(helper.FindProcess("cstrike"), 0);
  EXPECT_EQ(helper.FindProcess(""), 0);
}

TEST_F(ProcessHelperLogic, TerminatesFirstMatchOnly) {
  procs.Add(20, "/tools/hlguard.exe");
  procs.Add(21, "/tools/hlguard.exe");
  EXPECT_TRUE(helper.TerminateProcessByName("HLGuard"));
  EXPECT_EQ(procs.terminated, std::vector<int>{20});
  EXPECT_FALSE(helper.TerminateProcessByName("missing"));
  procs.terminateResult = false;  // e.g. another user's process
  EXPECT_FALSE(helper.TerminateProcessByName("hlguard"));
  EXPECT_EQ(procs.terminated, (std::vector<int>{20, 20}));
}

TEST_F(ProcessHelperLogic, TerminatesTheUsersOwnProcessPastAnotherUsers) {
  procs.Add(30, "/tools/hlguard.exe").uid = ::getuid() + 1;
  procs.Add(31, "/tools/hlguard.exe");
  EXPECT_TRUE(helper.TerminateProcessByName("hlguard"));
  EXPECT_EQ(procs.terminated, std::vector<int>{31});
}

// Every by-name operation acts on the user's own process: another user's
// of the same name, listed first with a window on the user's display, is
// passed over.
TEST_F(ProcessHelperLogic, ByNameOperationsActOnTheUsersOwnProcessPastAnotherUsers) {
  procs.Add(60, "/home/other/icq.exe").uid = ::getuid() + 1;
  windows.Add(600, 60, "111111");
  procs.Add(61, "/opt/icq/icq.exe");
  windows.Add(610, 61, "222222");
  EXPECT_EQ(helper.CloseProcessByName("icq.exe"), 1);
  helper.ShowProcessWindowByName("icq.exe", true, 2);
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"Close 610", "Hide 610"}));
  EXPECT_EQ(helper.FindIcqWindow(), 610u);
}

TEST_F(ProcessHelperLogic, MainWindowIsFirstUnownedTitledOne) {
  windows.Add(1, 30, "Other program");
  windows.Add(2, 31, "");
  windows.Add(3, 31, "MCI Command Handling Window");
  windows.Add(4, 31, "Options", /*owned=*/true);
  windows.Add(5, 31, "Counter-Strike");
  windows.Add(6, 31, "Second window");
  windows.Add(7, 32, "mci command handling window (hidden)");
  EXPECT_EQ(helper.FindMainWindow(31), 5u);
  EXPECT_EQ(helper.FindMainWindow(32), 0u) << "only the media helper window";
  EXPECT_EQ(helper.FindMainWindow(33), 0u);
  EXPECT_EQ(helper.FindMainWindow(0), 0u);
}

TEST_F(ProcessHelperLogic, CloseAndShowGoToTheMainWindow) {
  procs.Add(40, "/usr/bin/messenger");
  windows.Add(8, 40, "Messenger");
  EXPECT_EQ(helper.CloseProcessWindow(40), 1);
  EXPECT_EQ(helper.CloseProcessWindow(41), 0);
  EXPECT_EQ(helper.CloseProcessByName("messenger"), 1);
  EXPECT_EQ(helper.CloseProcessByName("nothing"), 0);
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"Close 8", "Close 8"}));

  struct Case {
    bool hide;
    int mode;
    const char* title;
    const char* call;  // "" when nothing may happen
  } cases[] = {
      {true, 1, "Messenger", "Minimise 9"}, {false, 1, "Messenger", "Restore 9"},
      {true, 0, "Messenger", "Hide 9"},     {false, 3, "Messenger", "Restore 9"},
      {true, 2, "123456", "Hide 9"},        {false, 2, "123456", "Restore 9"},
      {true, 2, "Messenger", ""},           {false, 2, "12 34", ""},
  };
  for (const Case& c : cases) {
    windows.windows.clear();
    windows.calls.clear();
    windows.Add(9, 40, c.title);
    EXPECT_EQ(helper.ShowProcessWindowByName("messenger", c.hide, c.mode), 0);
    std::vector<std::string> expected;
    if (*c.call) expected.push_back(c.call);
    EXPECT_EQ(windows.calls, expected) << c.title << " mode " << c.mode << " hide " << c.hide;
  }
  windows.calls.clear();
  EXPECT_EQ(helper.ShowProcessWindow(99, true, 1), 0);
  EXPECT_TRUE(windows.calls.empty());
}

TEST_F(ProcessHelperLogic, IcqWindowIsTheNumberTitledOne) {
  procs.Add(50, "/opt/icq/icq.exe");
  procs.Add(51, "/usr/lib/wine/wine64-preloader", "C:\\ICQ\\ICQ.EXE");
  windows.Add(10, 50, "ICQ");
  windows.Add(11, 51, "123456", /*owned=*/true);
  windows.Add(12, 51, "Contacts");
  EXPECT_EQ(helper.FindIcqWindow(), 0u);
  windows.Add(13, 51, "987654");
  EXPECT_EQ(helper.FindIcqWindow(), 13u);
}

TEST_F(ProcessHelperLogic, ParseCommandLine) {
  struct Case {
    const char* line;
    int ok;
    const char* folder;
    const char* program;
    std::vector<std::string> args;
  } cases[] = {
      {"cd /games ; hl.exe -game cstrike", 1, "/games", "hl.exe", {"-game", "cstrike"}},
      {"\"/opt/My Tools/tool\" \"a b\" c", 1, "", "/opt/My Tools/tool", {"a b", "c"}},
      {"CD \"/my games\";hl", 1, "/my games", "hl", {}},
      {"prog;arg", 1, "", "prog", {"arg"}},
      {"\tprog  a\t b ", 1, "", "prog", {"a", "b"}},
      {"prog \"unterminated arg", 1, "", "prog", {"unterminated arg"}},
      {"prog \"\" x", 1, "", "prog", {"", "x"}},
      {"; prog", 1, "", "prog", {}},
      {"CD x;y \"a;b\" cd;", 1, "x", "y", {"a;b"}},  // a quoted ";" is text; "cd" later is no word
      {"cd", 0, "", "", {}},
      {"cd /x", 0, "/x", "", {}},
      {"cd /x prog", 0, "/x", "", {}},
      {"prog cd /x", 0, "", "prog", {}},
      {" \t ", 0, "", "", {}},
      {"", 0, "", "", {}},
      {";", 0, "", "", {}},
  };
  for (const Case& c : cases) {
    std::string folder = "old", program = "old";
    std::vector<std::string> args{"old"};
    EXPECT_EQ(helper.ParseCommandLine(c.line, folder, program, args), c.ok) << c.line;
    EXPECT_EQ(folder, c.folder) << c.line;
    EXPECT_EQ(program, c.program) << c.line;
    EXPECT_EQ(args, c.args) << c.line;
  }
}

TEST_F(ProcessHelperLogic, RunProgramPassesArgumentsAsTheyAre) {
  procs.links["/home/me/tool.lnk"] = "/opt/My Tools/tool";
  const std::vector<std::string> args{"a b", "$(x)"};
  EXPECT_EQ(helper.RunProgram("/home/me/tool.lnk", args, "/work dir", false, true), 4242);
  ASSERT_EQ(procs.spawns.size(), 1u);
  EXPECT_EQ(procs.spawns[0].program, "/opt/My Tools/tool");
  EXPECT_EQ(procs.spawns[0].args, args);
  EXPECT_EQ(procs.spawns[0].folder, "/work dir");
  EXPECT_TRUE(procs.waited.empty());

  procs.exitCodes[4242] = 3;
  EXPECT_EQ(helper.RunProgram("/bin/tool", {}, "", true, false), 0) << "waiting returns 0";
  EXPECT_EQ(procs.waited, std::vector<int>{4242});
  EXPECT_TRUE(prompt.shown.empty());

  procs.spawnResult = {0, ENOENT};
  EXPECT_EQ(helper.RunProgram("/bin/missing tool", {}, "", false, false), 0);
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].text, "/bin/missing tool\nNo such file or directory");
  EXPECT_EQ(prompt.shown[0].icon, PromptIcon::Error);
}

TEST(ProcessHelperErrors, SystemMessageTexts) {
  std::string text;
  EXPECT_TRUE(CProcessHelper::FormatSystemMessage(ENOENT, text));
  EXPECT_EQ(text, "No such file or directory");
  EXPECT_TRUE(CProcessHelper::FormatSystemMessage(EACCES, text));
  EXPECT_EQ(text, "Permission denied");
  for (int code : {0, -1, 99999}) {
    EXPECT_FALSE(CProcessHelper::FormatSystemMessage(code, text));
    EXPECT_EQ(text, "Unknown error.");
  }
}

// The real thing: a copy of a small program named like a Windows game.
TEST(ProcessSpawnerLinux, FindsARunningCopyEveryWayAndSeesItEnd) {
  TempDir dir;
  const std::string file = UniqueExeName();  // like "x.exe"
  const std::string bare = file.substr(0, file.size() - 4);
  std::string upper = file;
  for (char& c : upper) c = char(std::toupper(c));
  const std::string exe = dir.Path() + "/" + file;
  ASSERT_TRUE(CopyProgram(exe));
  std::filesystem::create_symlink(exe, dir.Path() + "/shortcut");
  FakeWindowSystem windows;
  CProcessHelper helper(LinuxProcessSpawner::Instance(), windows);
  KillOnExit cleanup;

  int pid = helper.RunProgram(exe, {"sleep", "20000"}, dir.Path(), false, false);
  cleanup.Add(pid);
  ASSERT_GT(pid, 0);
  for (const std::string& name : {exe, file, upper, bare, upper.substr(0, bare.size()), dir.Path() + "/shortcut"})
    EXPECT_EQ(helper.FindProcess(name), pid) << name;
  EXPECT_EQ(helper.FindProcess(bare, 2), 0) << "only one copy runs";

  EXPECT_TRUE(helper.TerminateProcessByName(bare));
  EXPECT_EQ(helper.WaitForExit(pid), 128 + SIGKILL);
  EXPECT_EQ(helper.FindProcess(exe), 0) << "a finished process is not found";
  EXPECT_EQ(helper.WaitForExit(999999999), -1);
}

TEST(ProcessSpawnerLinux, RunProgramWithWaitAndAPathWithBlanks) {
  TempDir dir;
  const std::string exe = dir.Path() + "/with blank/tool.exe";
  std::filesystem::create_directory(dir.Path() + "/with blank");
  ASSERT_TRUE(CopyProgram(exe));
  FakeWindowSystem windows;
  ScriptedPrompt prompt;
  CProcessHelper helper(LinuxProcessSpawner::Instance(), windows, &prompt);

  std::string folder, program;
  std::vector<std::string> args;
  const std::string report = dir.Path() + "/out put.txt";
  ASSERT_EQ(helper.ParseCommandLine("cd \"" + dir.Path() + "\" ; \"" + exe + "\" report \"" + report + "\"", folder,
                                    program, args),
            1);
  EXPECT_EQ(helper.RunProgram(program, args, folder, true, false), 0);
  EXPECT_TRUE(std::filesystem::exists(report)) << "the quoted path reached the program as one argument";
  EXPECT_TRUE(prompt.shown.empty());

  EXPECT_EQ(helper.RunProgram(dir.Path() + "/none", {}, "", false, false), 0);
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].text, dir.Path() + "/none\nNo such file or directory");
}
