// The in-game poll over a scratch game folder, fake windows, a fake music
// player window and a scripted HTTP transport.
#include "session/IngameControl.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "core/SettingsRecord.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "players/WonIDDatabase.h"
#include "session/HttpDownloader.h"
#include "support/AsUser.h"
#include "support/FakeDesktopMessaging.h"
#include "support/FakeWindowSystem.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A transport whose one reply the test scripts; it stays pending until
// released, so a lookup can be caught while it runs.
struct ScriptedHttp : HttpClient {
  struct Request : HttpRequest {
    explicit Request(ScriptedHttp& o) : owner(o) {}
    Status Poll() override {
      if (!owner.released) return Status::Pending;
      return Status::Done;
    }
    std::optional<std::string> Header(std::string_view) const override { return std::nullopt; }
    int ResponseCode() const override { return owner.released ? owner.code : 0; }
    size_t Available() const override { return owner.released ? owner.body.size() - pos : 0; }
    size_t Read(char* out, size_t max) override {
      const size_t n = std::min(max, Available());
      owner.body.copy(out, n, pos);
      pos += n;
      return n;
    }
    std::string Error() const override { return {}; }
    void Wait(int) override { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }
    ScriptedHttp& owner;
    size_t pos = 0;
  };
  // Called on the download's worker thread: read `urls` only once it has ended.
  std::unique_ptr<HttpRequest> Get(const std::string& url, const HttpRequestOptions&, std::string*) override {
    urls.push_back(url);
    return std::make_unique<Request>(*this);
  }
  std::vector<std::string> urls;
  std::atomic<bool> released{false};
  int code = 200;
  std::string body;
};

constexpr const char* kStatus =
    "hostname:  test server\n"
    "map     :  de_dust\n"
    "players :  3 active (16 max)\n"
    "\n"
    "#      name userid uniqueid frag time ping loss adr\n"
    "# 1 \"Alpha\" 12 12345 3 10:00 50 0 127.0.0.1:27005\n"
    "# 2 \"Bot\" 13 0 0 10:00 0 0 loopback\n"
    "#\t3 \"Bravo\" 14 777 1 05:00 60 0 127.0.0.1:27006\n"
    "3 users\n";

class IngameControlTest : public ::testing::Test {
 protected:
  IngameControlTest() {
    settings.m_ingameFolder = dir.Path() + "/";
    game = windows.Add(7, 70, "Half-Life").id;
    windows.windows.back().className = "Half-Life";
    windows.focused = game;
    WonIDEntry* alpha = db.CreateEntry(12345, 12 | WonIDFlag::kBanned, "Alpha", "aims too well");
    db.MergeNameIntoList(alpha, "Al", true);
    db.CreateEntry(777, 1, "Bravo", "clan \"mate\";");
  }
  std::string Path(const std::string& name) const { return settings.m_ingameFolder + name; }
  void Dump(const std::string& text) { std::ofstream(Path("condump000.txt")) << text; }
  std::string Answer() {
    std::ifstream in(Path("orv_out.cfg"));
    std::stringstream s;
    s << in.rdbuf();
    std::remove(Path("orv_out.cfg").c_str());
    return s.str();
  }
  // An online lookup with an account and a host, started and its notice read.
  void StartLookup(const std::string& command) {
    settings.m_PV_looigu_kucp = "me";
    settings.m_XC_zvqgci_xx = "pw";
    settings.m_blacklistHost = "127.0.0.1";
    Dump("ORV_INGAME_CTRL_" + command + "\n" + kStatus + "ORV_INGAME_CTRL_" + command + "2\n");
    control.PollIngameControl();
    Answer();
  }
  // Polls until the lookup's worker has ended and the poll answered.
  std::string AnswerOfLookup() {
    for (int i = 0; i < 1000 && control.downloader; ++i) {
      control.PollIngameControl();
      if (control.downloader) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return Answer();
  }

  TempDir dir;
  CSettingsRecord settings;
  FakeWindowSystem windows;
  FakeDesktopMessaging messaging;
  ScriptedHttp http;
  ScriptedPrompt prompt;
  FakeClock clock;
  MemoryClipboard clipboard;
  CWonIDDatabase db{CWonIDDatabase::Services{prompt, clock, clipboard}};
  std::vector<int> pauses;
  std::vector<std::string> notices;
  WindowId game = 0;
  CIngameControl control{IngameSeams{settings, windows, messaging, http, [this] { return &db; },
                                     [this](int ms) { pauses.push_back(ms); },
                                     [this](const std::string& t) { notices.push_back(t); }}};
};

TEST_F(IngameControlTest, FirstStageAsksForTheSecondDump) {
  Dump(std::string("] orv_db\nORV_INGAME_CTRL_DB\n") + kStatus);
  control.PollIngameControl();
  EXPECT_EQ(Answer(), "developer 1\n\ndeveloper 0\n\necho ORV_INGAME_CTRL_DB2\ncondump\n");
  EXPECT_EQ(windows.calls, std::vector<std::string>{"Key 7 F12"});
  EXPECT_EQ(pauses, std::vector<int>{300});  // the game may still be writing the dump
  EXPECT_NE(::access(Path("condump000.txt").c_str(), F_OK), 0);
  control.PollIngameControl();  // consumed: nothing more
  EXPECT_EQ(Answer(), "");
}

// A key outside F1..F12 in orv.ini: the press goes to F12, the key the
// installed scripts were bound to, instead of being refused.
TEST_F(IngameControlTest, OutOfRangeKeyPressesTheBoundF12) {
  settings.m_HL_ingame_key2 = 40;
  Dump(std::string("ORV_INGAME_CTRL_DB\n") + kStatus);
  control.PollIngameControl();
  EXPECT_EQ(windows.calls, std::vector<std::string>{"Key 7 F12"});
}

TEST_F(IngameControlTest, LookupListsKnownPlayersWithTheirGroup) {
  Dump(std::string("ORV_INGAME_CTRL_DB\n") + kStatus + "ORV_INGAME_CTRL_DB2\n");
  control.PollIngameControl();
  EXPECT_EQ(Answer(),
            "developer 1\n"
            "echo [ORV] WonID database lookup (viewing all known players)\n"
            "echo \"[ORV] Alpha               \t\t - Cheater(b)      - Al, Alpha\"\n"
            "echo \"[ORV] Bravo               \t\t - Friend          - Bravo\"\n"
            "\necho [ORV] WonID database lookup - checked 2 players, found 2\n"
            "\ndeveloper 0\n\n");
}

TEST_F(IngameControlTest, FiltersAndComments) {
  struct Case {
    const char* command;
    const char* expected;
  };
  const Case cases[] = {
      {"DB_CL2",
       "echo [ORV] WonID database lookup (viewing cheater and lamer groups only)\n"
       "echo \"[ORV] Alpha               \t\t - Cheater(b)      - Al, Alpha\"\n"
       "\necho [ORV] WonID database lookup - checked 2 players, found 1\n"},
      {"DB_FR2",
       "echo [ORV] WonID database lookup (viewing friend and clanmate group only)\n"
       "echo \"[ORV] Bravo               \t\t - Friend          - Bravo\"\n"
       "\necho [ORV] WonID database lookup - checked 2 players, found 1\n"},
      // The stored comment keeps its quote and semicolon; the console line does not.
      {"DBC_FR2",
       "echo [ORV] WonID database lookup (viewing friend and clanmate group only)\n"
       "echo \"[ORV] Bravo               \t\t - Friend          - clan 'mate',\"\n"
       "\necho [ORV] WonID comm. database lookup - checked 2 players, found 1\n"},
      {"DB_BANN2",
       "echo [ORV] WonID database lookup (viewing players with banned flag only)\n"
       "echo \"[ORV] Alpha               \t\t - Cheater(b)      - Al, Alpha\"\n"
       "\necho [ORV] WonID database lookup - checked 2 players, found 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Dump(std::string("ORV_INGAME_CTRL_DB\n") + kStatus + "ORV_INGAME_CTRL_" + c.command + "\n");
    control.PollIngameControl();
    EXPECT_EQ(Answer(), std::string("developer 1\n") + c.expected + "\ndeveloper 0\n\n");
  }
  EXPECT_EQ(db.FindEntry(777, 0)->comment, "clan \"mate\";");
}

TEST_F(IngameControlTest, PlayerNamesCannotRunCommands) {
  db.CreateEntry(555, 1, "x", "");
  Dump("ORV_INGAME_CTRL_DB\n#      name userid uniqueid frag time ping loss adr\n"
       "# 1 \"a\";quit;\"b\" 12 555 3 10:00 50 0 127.0.0.1:27005\n"
       "# 2 \"Al\" x\" 13 12345 0 1:00 5 0 127.0.0.1:1\n"
       "2 users\nORV_INGAME_CTRL_DB2\n");
  control.PollIngameControl();
  const std::string answer = Answer();
  EXPECT_NE(answer.find("echo \"[ORV] a',quit,'b          \t\t"), std::string::npos) << answer;
  EXPECT_EQ(answer.find(";quit"), std::string::npos);
  // A '" ' inside a name ends it; the WonID is then read after it ("13").
  EXPECT_NE(answer.find("checked 2 players, found 1"), std::string::npos) << answer;
}

TEST_F(IngameControlTest, AddAndParseFailure) {
  Dump(std::string("ORV_INGAME_CTRL_DB_ADD\n") + kStatus + "ORV_INGAME_CTRL_DB_ADD2\n");
  settings.m_HL_ingame_wonid_grp = 6;
  db.Clear();
  control.PollIngameControl();
  EXPECT_EQ(Answer(), "developer 1\necho [ORV] WonID database add - processed 2 players\n\ndeveloper 0\n\n");
  ASSERT_NE(db.FindEntry(777, 0), nullptr);
  EXPECT_EQ(db.FindEntry(777, 0)->Group(), 6);
  EXPECT_EQ(db.FindEntry(0, 0), nullptr);

  Dump("ORV_INGAME_CTRL_DB2\n");
  control.PollIngameControl();
  EXPECT_EQ(Answer(), "developer 1\n\necho [ORV] Parsing players failed. Not in a game?\n\ndeveloper 0\n\n");
}

// A name from the status listing goes into the database as one name, whatever commas it holds.
TEST_F(IngameControlTest, AddedNameWithACommaStaysOneName) {
  Dump("ORV_INGAME_CTRL_DB_ADD2\n#      name userid uniqueid frag time ping loss adr\n"
       "# 1 \"aa, bb\" 12 4242 3 10:00 50 0 127.0.0.1:27005\n1 users\n");
  control.PollIngameControl();
  EXPECT_EQ(Answer(), "developer 1\necho [ORV] WonID database add - processed 1 players\n\ndeveloper 0\n\n");
  ASSERT_NE(db.FindEntry(4242, 0), nullptr);
  EXPECT_EQ(db.FindEntry(4242, 0)->names, ", aa\\, bb,");
}

// The last marker decides: an old request in the same dump is dropped.
TEST_F(IngameControlTest, MusicCommandAfterOldMarkers) {
  Dump(std::string("ORV_INGAME_CTRL_DB\n") + kStatus + "ORV_INGAME_CTRL_DB2\nORV_INGAME_CTRL_WA_NT\n");
  control.PollIngameControl();
  EXPECT_EQ(Answer(),
            "developer 1\necho [ORV] InGame control  WinAmp - Next track - failed (WinAmp is not running)"
            "\ndeveloper 0\n\n");
  Dump("ORV_INGAME_CTRL_DB\nORV_INGAME_CTRL_WA_PL\n");
  control.PollIngameControl();
  EXPECT_EQ(Answer().find("ORV_INGAME_CTRL_DB2"), std::string::npos);
}

TEST_F(IngameControlTest, MusicPlayerCommandsAndTitle) {
  const WindowId amp = messaging.AddTopLevel("Winamp v2.x", "12. Some Band - A Song - Winamp");
  Dump("ORV_INGAME_CTRL_WA_V+\n");
  control.PollIngameControl();
  EXPECT_EQ(Answer(), "developer 1\necho [ORV] InGame control  WinAmp - Volume up - successful.\ndeveloper 0\n\n");
  EXPECT_EQ(messaging.Count(kWmKeyDown, kVkUp), 4u);
  EXPECT_EQ(messaging.Count(kWmKeyUp, kVkUp), 4u);
  EXPECT_EQ(pauses, (std::vector<int>{300, 30, 30, 30}));

  Dump("ORV_INGAME_CTRL_WA_TI\n");
  control.PollIngameControl();
  EXPECT_EQ(Answer(),
            "developer 1\necho [ORV] InGame control  WinAmp - Title info - successful.\ndeveloper 0\n\n"
            "developer 1\necho [ORV] WinAmp title: 12. Some Band - A Song\ndeveloper 0\n");

  Dump("ORV_INGAME_CTRL_WA_CL\n");
  control.PollIngameControl();
  EXPECT_EQ(messaging.Count(kWmClose, 0), 1u);
  EXPECT_EQ(control.winampWnd, 0u);
  (void)amp;
}

TEST_F(IngameControlTest, TitleNoticeOnlyWhenTheSongChanges) {
  const WindowId amp = messaging.AddTopLevel("Winamp v2.x", "1. Song (playing) - Winamp");
  std::vector<std::string> answers;
  auto run = [&](int polls) {
    for (int i = 0; i < polls; ++i) {
      control.PollIngameControl();
      if (std::string a = Answer(); !a.empty()) answers.push_back(a);
    }
  };
  run(8);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], "developer 1\necho [ORV] WinAmp title: 1. Song (playing)\ndeveloper 0\n");
  messaging.top.back().title = "1. Song (paused) - Winamp";
  run(8);
  EXPECT_EQ(answers.size(), 1u);
  messaging.top.back().title = "2. Other'; quit - Winamp";
  run(8);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], "developer 1\necho [ORV] WinAmp title: 2. Other', quit\ndeveloper 0\n");
  (void)amp;
}

TEST_F(IngameControlTest, OnlineLookupNeedsCredentialsAndAHost) {
  Dump(std::string("ORV_INGAME_CTRL_DB_ONLINE\n") + kStatus + "ORV_INGAME_CTRL_DB_ONLINE2\n");
  control.PollIngameControl();
  EXPECT_EQ(Answer(),
            "developer 1\necho [ORV] Error: Require username and password for a online query (see ingame "
            "settings)!!!\n\ndeveloper 0\n\n");
  settings.m_PV_looigu_kucp = "me";
  settings.m_XC_zvqgci_xx = "secret";
  Dump(std::string("ORV_INGAME_CTRL_DB_ONLINE\n") + kStatus + "ORV_INGAME_CTRL_DB_ONLINE2\n");
  control.PollIngameControl();
  EXPECT_EQ(Answer(), "developer 1\necho [ORV] Online cheater lookup failed!\ndeveloper 0\n\n");
  EXPECT_TRUE(http.urls.empty());  // no host set: nothing leaves the machine
}

TEST_F(IngameControlTest, OnlineLookupRunsOnceAndAnswersWithTheReply) {
  settings.m_PV_looigu_kucp = "me";
  settings.m_XC_zvqgci_xx = "p&w";
  settings.m_blacklistHost = "127.0.0.1";
  Dump(std::string("ORV_INGAME_CTRL_DB_ONLINE\n") + kStatus + "ORV_INGAME_CTRL_DB_ONLINE2\n");
  control.PollIngameControl();
  EXPECT_EQ(Answer(),
            "developer 1\necho [ORV] InGame control Online cheater lookup running...\ndeveloper 0\n\n");
  ASSERT_NE(control.downloader, nullptr);
  EXPECT_EQ(control.downloader->url, "http://127.0.0.1:1040/dbrequest.php?tool=ORV&name=me&pw=p%26w&ids=12345,777,");

  // Asked again while it runs: refused, and the running query keeps its players.
  Dump("ORV_INGAME_CTRL_DB_ONLINE\n#      name userid uniqueid frag time ping loss adr\n# 1 \"Other\" 1 99 0 1:00 5 0 x\n1 users\n"
       "ORV_INGAME_CTRL_DB_ONLINE2\n");
  control.PollIngameControl();
  EXPECT_EQ(Answer(), "developer 1\necho [ORV] Error: Online query already active!!!\n\ndeveloper 0\n\n");
  EXPECT_EQ(control.blacklistIds, (std::vector<uint32_t>{12345, 777}));

  http.body = "Cheat0r//777//wallhack//2003-01-02//\n";
  http.released = true;
  EXPECT_EQ(AnswerOfLookup(),
            "developer 1\n"
            "echo \"[ORV] Online blacklist cheater lookup...\"\n"
            "echo \"[ORV] ====== Bravo (777) ======\"\n"
            "echo \"[ORV]    Cheat0r wallhack [2003-01-02]\"\n"
            "echo \"[ORV] 1 players in blacklist (checked 2)\"\n"
            "\ndeveloper 0\n");
  EXPECT_EQ(control.blacklistQueryKind, -1);
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(http.urls.size(), 1u);  // read once the worker has gone
}

TEST_F(IngameControlTest, FailedLookupAnswersFailedAndKeepsTheMessageForTheWindow) {
  std::ofstream(Path("orv_blacklist_querry.tmp")) << "Old//777//stale//x//\n";
  StartLookup("DB_ONLINEP");
  http.code = 401;
  http.body = "login first";
  http.released = true;
  EXPECT_EQ(AnswerOfLookup(), "developer 1\necho [ORV] Online cheater lookup failed!\ndeveloper 0\n");
  EXPECT_EQ(notices, std::vector<std::string>{"Failed to receive a valid HTTP response from the server"});
}

// A reply longer than the reader takes is given up while it comes in, and
// none of it stays in the game folder.
TEST_F(IngameControlTest, OversizedLookupReplyIsGivenUpAndRemoved) {
  StartLookup("DB_ONLINE");
  http.body.assign((16u << 20) + 1, 'x');
  http.released = true;
  EXPECT_EQ(AnswerOfLookup(), "developer 1\necho [ORV] Online cheater lookup failed!\ndeveloper 0\n");
  EXPECT_EQ(notices, std::vector<std::string>{"An error occurred while downloading the file, Error:reply too large"});
  EXPECT_FALSE(std::ifstream(Path("orv_blacklist_querry.tmp")).good());
}

// The game end stops a lookup that still runs: no answer, no partial file.
TEST_F(IngameControlTest, GameEndStopsARunningLookup) {
  StartLookup("DB_ONLINE");
  ASSERT_NE(control.downloader, nullptr);
  control.StopBlacklistQuery();
  EXPECT_EQ(control.downloader, nullptr);
  EXPECT_EQ(control.blacklistQueryKind, -1);
  EXPECT_FALSE(std::ifstream(Path("orv_blacklist_querry.tmp")).good());
  control.PollIngameControl();
  EXPECT_EQ(Answer(), "");
}

// The lookup's reply is saved in the game's folder as orv's other files there
// are. In a folder the user shares with others, a name that another user's
// link or file holds, or a link that another user could have swapped, is
// refused at once with a box that says why, and what it leads to stays as it
// was; the user's own link, where nobody else could have made it, is
// followed. Nothing else is left in the folder.
TEST_F(IngameControlTest, LookupReplyInASharedGameFolder) {
  if (!CanActAsOtherUsers()) GTEST_SKIP() << "needs root to act as a second user";
  const passwd* nobody = ::getpwnam("nobody");
  const uid_t other = nobody ? nobody->pw_uid : 54321;
  const std::string otherName = nobody ? "nobody" : "54321";
  constexpr uid_t kUser = 54322;
  enum class Planted { TheirLink, TheirFile, OwnLink };
  // What the box says of the name: another user's, or a link others could swap.
  auto theirs = [&](const std::string& name) {
    return "The file " + name + " in the game folder belongs to the user " + otherName + " and cannot be replaced";
  };
  auto swappable = [](const std::string& name) {
    return "Cannot save \"" + name + "\": " + name + " is a symbolic link that another user could have made or changed";
  };
  struct Case {
    const char* name;
    mode_t folderMode;
    uid_t folderOwner;
    Planted planted;
    std::function<std::string(const std::string&)> refusal;  // null: the reply is saved
  } cases[] = {
      {"another user's link to the user's file", 0777, 0, Planted::TheirLink, theirs},
      {"another user's file", 0777, 0, Planted::TheirFile, theirs},
      {"another user's file in a sticky folder", 01777, 0, Planted::TheirFile, theirs},
      {"the user's link where others could swap it", 0777, 0, Planted::OwnLink, swappable},
      {"the user's link in the user's folder", 0755, kUser, Planted::OwnLink, nullptr},
  };
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  const std::string notes = "my own notes\n", theirReply = "their reply\n";
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string home = dir.Path() + "/home" + std::to_string(n) + "/";
    const std::string folder = dir.Path() + "/cstrike" + std::to_string(n++) + "/";
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(::chown(home.c_str(), kUser, kUser), 0);
    std::ofstream(home + "notes.txt") << notes;
    ASSERT_EQ(::chown((home + "notes.txt").c_str(), kUser, kUser), 0);
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    const std::string reply = folder + "orv_blacklist_querry.tmp";
    if (c.planted == Planted::TheirFile) {
      std::ofstream(reply) << theirReply;
      ASSERT_EQ(::chmod(reply.c_str(), 0666), 0);
    } else {
      ASSERT_EQ(::symlink((home + "notes.txt").c_str(), reply.c_str()), 0);
    }
    ASSERT_EQ(::lchown(reply.c_str(), c.planted == Planted::OwnLink ? kUser : other, other), 0);
    settings.m_ingameFolder = folder;

    const std::string seen = AsUser(kUser, [&] {
      StartLookup("DB_ONLINE");
      http.body = "Cheat0r//777//wallhack//2003-01-02//\n";
      http.released = true;
      std::string out = AnswerOfLookup();
      out += "requests: " + std::to_string(http.urls.size()) + "\n";
      for (const std::string& box : notices) out += "box: " + box + "\n";
      return out;
    });
    struct stat st{};
    ASSERT_EQ(::lstat(reply.c_str(), &st), 0);
    EXPECT_EQ(S_ISLNK(st.st_mode), c.planted != Planted::TheirFile);
    EXPECT_EQ(st.st_uid, c.planted == Planted::OwnLink ? kUser : other);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"orv_blacklist_querry.tmp"});
    if (!c.refusal) {
      EXPECT_NE(seen.find("echo \"[ORV] ====== Bravo (777) ======\"\n"), std::string::npos) << seen;
      EXPECT_NE(seen.find("requests: 1\n"), std::string::npos) << seen;
      EXPECT_EQ(seen.find("box: "), std::string::npos) << seen;
      EXPECT_EQ(Read(home + "notes.txt"), "Cheat0r//777//wallhack//2003-01-02//\n");
      continue;
    }
    EXPECT_NE(seen.find("echo [ORV] Online cheater lookup failed!"), std::string::npos) << seen;
    EXPECT_NE(seen.find("requests: 0\n"), std::string::npos) << seen;
    // The box begins with the reason (it shows in the window's status line).
    EXPECT_NE(seen.find("box: " + c.refusal(reply)), std::string::npos) << seen;
    EXPECT_EQ(Read(home + "notes.txt"), notes);
    if (c.planted == Planted::TheirFile) {
      EXPECT_EQ(Read(reply), theirReply);
    }
  }
}

TEST_F(IngameControlTest, AnswerWithoutFocusedGameIsDropped) {
  windows.focused = 0;
  Dump("ORV_INGAME_CTRL_DB\n");
  control.PollIngameControl();
  EXPECT_TRUE(windows.calls.empty());
  EXPECT_EQ(SendIngameScript(windows, settings.m_ingameFolder, "x", 11), 1);
  windows.focused = game;
  EXPECT_EQ(SendIngameScript(windows, settings.m_ingameFolder, "x", 12), 1);  // outside F1-F12
  EXPECT_EQ(SendIngameScript(windows, settings.m_ingameFolder, "x", 0), 0);
  EXPECT_EQ(windows.calls, std::vector<std::string>{"Key 7 F1"});
}

}  // namespace
