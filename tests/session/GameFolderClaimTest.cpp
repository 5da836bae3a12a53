// A game's folder says which live copy of orv owns the files written there.
// Another copy stands in here as a second claim (a lock on its own open file),
// which flock tells apart from ours even inside one process.
#include "session/GameFolderClaim.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/SettingsHelpers.h"
#include "session/GameSession.h"
#include "session/LaunchRules.h"
#include "session/SessionFixture.h"
#include "support/AsUser.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The user whose copy left its lock file behind: "nobody" where there is one,
// so the owner's name shows; the user who launches now: a number of no one.
uid_t LeftByUid() {
  const passwd* nobody = ::getpwnam("nobody");
  return nobody ? nobody->pw_uid : 54321;
}
std::string LeftByName() { return ::getpwnam("nobody") ? "nobody" : "54321"; }
constexpr uid_t kLauncherUid = 54322;

// Plants the lock file a copy of `owner` left in `folder`, with `mode`.
void PlantLockFile(const std::string& folder, uid_t owner, mode_t mode) {
  const std::string path = folder + kGameFolderLockName;
  std::ofstream(path) << "";
  ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
  ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

// The game folder `dir`/cstrike/ that the users share, with `folderMode`,
// where a copy of LeftByUid() left its lock file with `lockMode`; in `folder`.
void PlantInSharedFolder(const TempDir& dir, mode_t folderMode, mode_t lockMode, std::string& folder) {
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  folder = dir.Path() + "/cstrike/";
  fs::create_directories(folder);
  ASSERT_EQ(::chmod(folder.c_str(), folderMode), 0);
  PlantLockFile(folder, LeftByUid(), lockMode);
}

std::string Owner(const std::string& path) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0) return "gone";
  char text[64];
  std::snprintf(text, sizeof text, "%u %04o", unsigned(st.st_uid), unsigned(st.st_mode & 07777));
  return text;
}
std::string OwnerText(uid_t uid, mode_t mode) {
  char text[64];
  std::snprintf(text, sizeof text, "%u %04o", unsigned(uid), unsigned(mode));
  return text;
}

// What the box of a lock file that stands in the way says of its holder:
// that no copy holds it only where the lock table showed it, else that orv
// cannot tell (never that the lock is dead).
constexpr const char* kCannotTell = ", cannot tell";
constexpr const char* kNoCopyHoldsIt = ", no copy holds it";
std::string Told(const GameFolderClaim& claim) {
  const std::string text = GameFolderBlockedText(claim.Blocking());
  const bool cannotTell = text.find("cannot tell whether a copy of that user's still runs") != std::string::npos;
  const bool free = text.find("No copy of Orvane holds it any more") != std::string::npos;
  return cannotTell == free ? ", says both or neither" : cannotTell ? kCannotTell : kNoCopyHoldsIt;
}

const char* ResultName(GameFolderClaim::Result r) {
  switch (r) {
    case GameFolderClaim::Result::Claimed: return "claimed";
    case GameFolderClaim::Result::HeldByAnother: return "held by another";
    case GameFolderClaim::Result::Failed: return "failed";
    case GameFolderClaim::Result::NeedsRemoval: return "needs removal";
  }
  return "?";
}
}  // namespace

TEST(GameFolderClaim, WhatLiesAtTheLockFilesNameDecides) {
  using R = GameFolderClaim::Result;
  struct Case {
    const char* name;
    void (*plant)(const std::string& folder, const std::string& elsewhere, GameFolderClaim& other);
    R result;
  } cases[] = {
      {"nothing", [](const std::string&, const std::string&, GameFolderClaim&) {}, R::Claimed},
      {"the file of a copy that was killed",
       [](const std::string& folder, const std::string&, GameFolderClaim&) {
         std::ofstream(folder + kGameFolderLockName) << "";
       },
       R::Claimed},
      {"another copy's claim",
       [](const std::string& folder, const std::string&, GameFolderClaim& other) {
         ASSERT_EQ(other.Claim(folder), R::Claimed);
       },
       R::HeldByAnother},
      {"a link to a file elsewhere",
       [](const std::string& folder, const std::string& elsewhere, GameFolderClaim&) {
         std::ofstream(elsewhere) << "kept";
         fs::create_symlink(elsewhere, folder + kGameFolderLockName);
       },
       R::Failed},
      {"a dangling link",
       [](const std::string& folder, const std::string& elsewhere, GameFolderClaim&) {
         fs::create_symlink(elsewhere, folder + kGameFolderLockName);
       },
       R::Failed},
      {"a folder", [](const std::string& folder, const std::string&,
                      GameFolderClaim&) { fs::create_directory(folder + kGameFolderLockName); },
       R::Failed},
      {"a FIFO", [](const std::string& folder, const std::string&,
                    GameFolderClaim&) { ASSERT_EQ(::mkfifo((folder + kGameFolderLockName).c_str(), 0600), 0); },
       R::Failed},
  };
  // The lock file is readable by the folder's other users whatever the umask.
  const mode_t umaskBefore = ::umask(077);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string folder = dir.Path() + "/cstrike/", elsewhere = dir.Path() + "/elsewhere";
    fs::create_directories(folder);
    GameFolderClaim other;
    c.plant(folder, elsewhere, other);
    const bool linkTarget = fs::exists(elsewhere);

    GameFolderClaim claim;
    EXPECT_EQ(claim.Claim(folder), c.result);
    EXPECT_EQ(claim.Holds(folder), c.result == R::Claimed);
    if (linkTarget) {
      EXPECT_EQ(Read(elsewhere), "kept") << "written through the link";
    }
    if (c.result != R::Claimed) continue;
    struct stat st{};
    ASSERT_EQ(::lstat((folder + kGameFolderLockName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(claim.Claim(folder), R::Claimed) << "a claim of ours is no other copy's";
    GameFolderClaim third;
    EXPECT_EQ(third.Claim(folder), R::HeldByAnother);
    claim.Release();
    EXPECT_FALSE(fs::exists(folder + kGameFolderLockName)) << "the lock file stays behind";
    EXPECT_EQ(third.Claim(folder), R::Claimed) << "a claim let go is free";
  }
  ::umask(umaskBefore);
}

// A lock file of another user who shares the game folder: taken up where it
// can be read, replaced where its copy was killed and the folder lets us,
// left alone while a copy holds it, and named for removal where it can be
// neither used nor replaced. Never two claims: a held file is never replaced.
TEST(GameFolderClaim, AnotherUsersLockFile) {
  if (!CanActAsOtherUsers()) GTEST_SKIP() << "needs root to act as a second user";
  using R = GameFolderClaim::Result;
  const uid_t other = LeftByUid();
  struct Case {
    const char* name;
    mode_t fileMode;
    bool held;          // the other user's copy holds its lock
    mode_t folderMode;  // the shared game folder's
    R result;
    std::string fileWhileClaimed;  // owner and mode of the lock file once the claim is made
    bool ownPidNamespace = false;  // the claim is made in a container of its own
    std::string fileAfter = {};    // once the claim is let go; "": gone if claimed, else as while claimed
  } cases[] = {
      {"left behind 0600", 0600, false, 0777, R::Claimed, OwnerText(kLauncherUid, 0644)},
      {"left behind 0644", 0644, false, 0777, R::Claimed, OwnerText(other, 0644)},
      {"held, 0600", 0600, true, 0777, R::HeldByAnother, OwnerText(other, 0600)},
      {"held, 0644", 0644, true, 0777, R::HeldByAnother, OwnerText(other, 0644)},
      {"left behind 0600 in a sticky folder", 0600, false, 01777, R::NeedsRemoval, OwnerText(other, 0600)},
      {"left behind 0600 in a folder we may not write", 0600, false, 0755, R::NeedsRemoval, OwnerText(other, 0600)},
      // Taken up as it is: under fs.protected_regular an open that may create
      // is refused on another user's file in a sticky folder open to all.
      {"left behind 0644 in a sticky folder", 0644, false, 01777, R::Claimed, OwnerText(other, 0644), false,
       OwnerText(other, 0644)},
      // A pid namespace with its own /proc hides the holder's lock from the
      // table: it cannot tell, so the file stays, named for removal, and the
      // box says it cannot tell.
      {"held, 0600, claimed from a pid namespace of its own", 0600, true, 0777, R::NeedsRemoval,
       OwnerText(other, 0600), true},
  };
  if (std::ifstream("/proc/sys/fs/protected_regular").get() == '0')
    std::printf("fs.protected_regular is 0 here: the kernel allows what the sticky-folder rows guard against\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string folder;
    ASSERT_NO_FATAL_FAILURE(PlantInSharedFolder(dir, c.folderMode, c.fileMode, folder));
    // Held by a process of ours (root opens any file): the launcher cannot open it.
    const int holder = c.held ? ::open((folder + kGameFolderLockName).c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (c.held) {
      ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    }

    const std::string seen = AsUser(
        kLauncherUid,
        [&] {
          GameFolderClaim claim;
          const R r = claim.Claim(folder);
          std::string out = std::string(ResultName(r)) + "; " + Owner(folder + kGameFolderLockName);
          if (r == R::NeedsRemoval) out += "; " + claim.Blocking().path + " of " + claim.Blocking().owner + Told(claim);
          claim.Release();
          return out + "; after: " + Owner(folder + kGameFolderLockName);
        },
        c.ownPidNamespace);
    if (seen.rfind("no namespace", 0) == 0) {
      std::printf("skipped \"%s\": %s\n", c.name, seen.c_str());
      if (holder >= 0) ::close(holder);
      continue;
    }
    std::string expected = std::string(ResultName(c.result)) + "; " + c.fileWhileClaimed;
    if (c.result == R::NeedsRemoval)
      expected += "; " + folder + kGameFolderLockName + " of " + LeftByName() +
                  (c.ownPidNamespace ? kCannotTell : kNoCopyHoldsIt);
    expected += "; after: " + (!c.fileAfter.empty()           ? c.fileAfter
                               : c.result == R::Claimed ? std::string("gone")
                                                        : c.fileWhileClaimed);
    EXPECT_EQ(seen, expected);
    if (holder >= 0) ::close(holder);
  }
}

// The lock table decides only when it shows the folder's lock the claim
// holds; else it cannot tell, and the file stays for the user to judge.
TEST(GameFolderClaim, ALockTableThatCannotTellRemovesNothing) {
  if (!CanActAsOtherUsers()) GTEST_SKIP() << "needs root to act as a second user";
  using R = GameFolderClaim::Result;
  struct Case {
    const char* name;
    GameFolderClaim::LockTableReader table;
  } cases[] = {
      {"no table", [] { return std::optional<std::vector<LockedFile>>(); }},
      {"a table without the folder's lock", [] { return std::optional<std::vector<LockedFile>>(std::in_place); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string folder;
    ASSERT_NO_FATAL_FAILURE(PlantInSharedFolder(dir, 0777, 0600, folder));
    const std::string seen = AsUser(kLauncherUid, [&] {
      GameFolderClaim claim(c.table);
      const R r = claim.Claim(folder);
      return std::string(ResultName(r)) + "; " + claim.Blocking().path + " of " + claim.Blocking().owner +
             Told(claim);
    });
    EXPECT_EQ(seen, std::string(ResultName(R::NeedsRemoval)) + "; " + folder + kGameFolderLockName + " of " +
                        LeftByName() + kCannotTell);
    EXPECT_EQ(Owner(folder + kGameFolderLockName), OwnerText(LeftByUid(), 0600));
  }
}

// Moving a claim keeps it held; one that goes elsewhere lets the first go.
TEST(GameFolderClaim, MovesAndAClaimElsewhereLetGoOfTheFirst) {
  TempDir dir;
  const std::string a = dir.Path() + "/a/", b = dir.Path() + "/b/";
  fs::create_directories(a);
  fs::create_directories(b);
  GameFolderClaim first;
  ASSERT_EQ(first.Claim(a), GameFolderClaim::Result::Claimed);
  GameFolderClaim moved = std::move(first);
  EXPECT_FALSE(first.Held());
  EXPECT_TRUE(moved.Holds(a));
  GameFolderClaim other;
  EXPECT_EQ(other.Claim(a), GameFolderClaim::Result::HeldByAnother);
  ASSERT_EQ(moved.Claim(b), GameFolderClaim::Result::Claimed);
  EXPECT_EQ(other.Claim(a), GameFolderClaim::Result::Claimed);
}

namespace {
const std::string kMenu = "\"1\" \"Mine\" \"say hi\"\n";

// A launch with a join password and in-game control into the fixture's game folder.
struct ClaimScene {
  SessionFixture fx;
  std::string folder;
  ClaimScene() : folder(fx.gameDir + "/cstrike/") {
    fs::create_directories(folder + "gfx/shell");
    std::ofstream(folder + "commandmenu.txt", std::ios::binary) << kMenu;
    fx.window.templateSettings = fx.settings.get();
    fx.settings->m_HL_enable_ingame1 = 1;
    fx.settings->m_HL_ingame_flags2 = 0;
    fx.server->joinPassword = "secret";
    fx.procs.Add(4242, fx.gameDir + "/hl_linux");
  }
  bool Spawned() const { return !fx.procs.spawns.empty(); }
  // The launcher, kLauncherUid, owns its scratch folders; the game folder is
  // the system's, shared with `mode`.
  void ShareGameFolder(mode_t mode) {
    for (const auto& e : fs::recursive_directory_iterator(fx.dir.Path()))
      ASSERT_EQ(::lchown(e.path().c_str(), kLauncherUid, kLauncherUid), 0);
    ASSERT_EQ(::chown(fx.dir.Path().c_str(), kLauncherUid, kLauncherUid), 0);
    ASSERT_EQ(::chown(folder.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
  }
  std::string Files() const {
    std::string all;
    for (const char* f : {"orvam.cfg", "orv_ingame.cfg", "orv_help.cfg", "commandmenu.txt"})
      all += std::string(f) + (fs::exists(folder + f) ? ":\n" + Read(folder + f) : " missing") + "\n";
    return all;
  }
};
}  // namespace

// Another copy's launch or game holds the folder: the launch is refused
// before it starts or asks anything, and writes and removes nothing there.
// Once that copy has let go, the same launch goes through, holds the folder
// while its game runs, and lets go at the game's end.
TEST(GameFolderClaim, ALaunchIntoAFolderAnotherCopyHoldsIsRefused) {
  ClaimScene scene;
  SessionFixture& fx = scene.fx;
  std::ofstream(scene.folder + "orvam.cfg", std::ios::binary) << "password \"theirs\"\n";
  fx.settings->m_tool1_path = "/tools/join_tool";
  fx.settings->m_run_tool = kToolBeforeConnect;
  const std::string before = scene.Files();
  {
    GameFolderClaim other;
    ASSERT_EQ(other.Claim(scene.folder), GameFolderClaim::Result::Claimed);
    fx.session->StartGame(fx.server, 0);
    ASSERT_EQ(fx.prompt.shown.size(), 1u);
    EXPECT_EQ(fx.prompt.shown[0].text, kGameFolderTakenMessage);
    EXPECT_EQ(fx.prompt.shown[0].icon, PromptIcon::Error);
    EXPECT_FALSE(scene.Spawned()) << "a tool or the game was started";
    EXPECT_EQ(fx.manager->GetState(), Ready);
    EXPECT_EQ(scene.Files(), before);
  }

  fx.prompt.shown.clear();
  fx.session->StartGame(fx.server, 0);
  ASSERT_EQ(fx.manager->GetState(), RunningGame);
  EXPECT_TRUE(fx.prompt.shown.empty());
  EXPECT_NE(fx.Script().find("password \"secret\""), std::string::npos);
  GameFolderClaim later;
  EXPECT_EQ(later.Claim(scene.folder), GameFolderClaim::Result::HeldByAnother) << "not held while the game runs";
  fx.procs.processes.clear();
  fx.clock.Advance(1000);
  ASSERT_TRUE(fx.session->GameHasEnded());
  fx.session->GameEnd();
  EXPECT_FALSE(fs::exists(scene.folder + kGameFolderLockName));
  EXPECT_EQ(later.Claim(scene.folder), GameFolderClaim::Result::Claimed);
}

// A launch that ends without its game (the free-slot question cancelled, or
// the wait chosen) lets go of the folder with its files.
TEST(GameFolderClaim, ALaunchThatEndsWithoutItsGameLetsGo) {
  for (PromptAnswer answer : {PromptAnswer::Cancel, PromptAnswer::Yes}) {
    SCOPED_TRACE(answer == PromptAnswer::Cancel ? "cancelled" : "waits for a slot");
    ClaimScene scene;
    SessionFixture& fx = scene.fx;
    fx.server->publicSlotsFree = 0;
    fx.prompt.answers = {answer};
    bool heldWhileAsked = false;
    fx.prompt.whileOpen = [&](const ScriptedPrompt::Shown&) {
      GameFolderClaim other;
      heldWhileAsked = other.Claim(scene.folder) == GameFolderClaim::Result::HeldByAnother;
    };
    fx.session->StartGame(fx.server, 0);
    EXPECT_TRUE(heldWhileAsked);
    EXPECT_FALSE(fs::exists(scene.folder + kGameFolderLockName));
    GameFolderClaim other;
    EXPECT_EQ(other.Claim(scene.folder), GameFolderClaim::Result::Claimed);
  }
}

// A folder that cannot say who owns it gets no files: the launch goes on
// without the script, as when the script cannot be created.
TEST(GameFolderClaim, AFolderThatCannotBeClaimedGetsNoScript) {
  ClaimScene scene;
  SessionFixture& fx = scene.fx;
  fs::create_directory(scene.folder + kGameFolderLockName);
  fx.session->StartGame(fx.server, 0);
  ASSERT_EQ(fx.prompt.shown.size(), 1u);
  EXPECT_EQ(fx.prompt.shown[0].text, "Error setting server/AdminMod/ClanMod password or InGame control");
  EXPECT_FALSE(fx.ScriptExists());
  EXPECT_EQ(Read(scene.folder + "commandmenu.txt"), kMenu);
  EXPECT_EQ(fx.manager->GetState(), RunningGame);
}

// At the next start, the files an earlier run of this data folder left stay
// while another copy (with another data folder) holds their game folder: it
// has launched into it since, and they are its own now. Once it has let go,
// they go.
TEST(GameFolderClaim, TheCleanUpAfterAnEarlierRunLeavesAFolderAnotherCopyHolds) {
  ClaimScene scene;
  SessionFixture& fx = scene.fx;
  fx.session->StartGame(fx.server, 0);
  ASSERT_EQ(fx.manager->GetState(), RunningGame);
  fx.session.reset();  // this copy ends while its game runs
  fx.procs.processes.clear();
  const std::string files = scene.Files();
  {
    GameFolderClaim other;
    ASSERT_EQ(other.Claim(scene.folder), GameFolderClaim::Result::Claimed);
    fx.NewSession();
    fx.session->CleanUpAfterEarlierRun();
    EXPECT_EQ(scene.Files(), files);
  }
  fx.NewSession();
  fx.session->CleanUpAfterEarlierRun();
  EXPECT_FALSE(fx.ScriptExists());
  EXPECT_EQ(Read(scene.folder + "commandmenu.txt"), kMenu);
  EXPECT_FALSE(fs::exists(scene.folder + kGameFolderLockName));
}

// A launch into a game folder where another user's killed copy left its lock
// file writes its script there as ever. Where that file, or that copy's
// script, can be neither used nor replaced (a sticky folder), the box names
// it and its owner, and the game starts without the script, as when the
// script cannot be created. The other user's script, which holds their
// password, is neither read nor shown, and stays as it was.
TEST(GameFolderClaim, ALaunchAfterAnotherUsersKilledCopy) {
  if (!CanActAsOtherUsers()) GTEST_SKIP() << "needs root to act as a second user";
  const std::string theirScript = "password \"theirs\"\nsetinfo \"_pw\" \"theirs-too\"\n";
  struct Case {
    const char* name;
    mode_t folderMode;
    mode_t lockMode;
    bool scriptLeft;       // the killed copy's orvam.cfg, 0600, is still there
    const char* outcome;
    const char* blocking;  // the file the box names; nullptr: no box
  } cases[] = {
      {"a shared folder", 0777, 0600, false, "started, script used", nullptr},
      {"a sticky folder, the lock file private", 01777, 0600, false, "started, no script", kGameFolderLockName},
      {"a sticky folder, the script left behind", 01777, 0644, true, "started, no script", "orvam.cfg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClaimScene scene;
    SessionFixture& fx = scene.fx;
    ASSERT_NO_FATAL_FAILURE(scene.ShareGameFolder(c.folderMode));
    PlantLockFile(scene.folder, LeftByUid(), c.lockMode);
    const std::string script = scene.folder + "orvam.cfg";
    if (c.scriptLeft) {
      std::ofstream(script, std::ios::binary) << theirScript;
      ASSERT_EQ(::chown(script.c_str(), LeftByUid(), LeftByUid()), 0);
      ASSERT_EQ(::chmod(script.c_str(), 0600), 0);
    }

    const std::string seen = AsUser(kLauncherUid, [&] {
      fx.session->StartGame(fx.server, 0);
      std::string out = fx.manager->GetState() == RunningGame ? "started" : "not started";
      std::string args;
      if (!fx.procs.spawns.empty())
        for (const std::string& a : fx.procs.spawns.back().args) args += a + " ";
      out += args.find("orvam.cfg") != std::string::npos ? ", script used" : ", no script";
      for (const auto& shown : fx.prompt.shown) out += "; box: " + shown.text;
      return out;
    });
    EXPECT_EQ(seen.substr(0, seen.find(';')), c.outcome) << seen;
    EXPECT_EQ(seen.find("theirs"), std::string::npos) << "their password shown: " << seen;
    if (c.scriptLeft) {
      EXPECT_EQ(Owner(script), OwnerText(LeftByUid(), 0600));
      EXPECT_EQ(Read(script), theirScript);
    }
    if (!c.blocking) {
      EXPECT_EQ(seen.find("; box:"), std::string::npos) << seen;
      continue;
    }
    const std::string box = "; box: Error setting server/AdminMod/ClanMod password or InGame control\n\n";
    EXPECT_EQ(seen.find(box), seen.find(';')) << seen;
    EXPECT_NE(seen.find(scene.folder + c.blocking), std::string::npos) << seen;
    EXPECT_NE(seen.find(" belongs to the user " + LeftByName()), std::string::npos) << seen;
    EXPECT_NE(seen.find("emove the file"), std::string::npos) << seen;
  }
}

// At the next start, the files an earlier run left stay while another user's
// lock file that can be neither used nor replaced stands in their folder: a
// copy of that user's may have launched into it since.
TEST(GameFolderClaim, TheCleanUpAfterAnEarlierRunLeavesAFolderAnotherUserMayHold) {
  if (!CanActAsOtherUsers()) GTEST_SKIP() << "needs root to act as a second user";
  ClaimScene scene;
  SessionFixture& fx = scene.fx;
  ASSERT_NO_FATAL_FAILURE(scene.ShareGameFolder(01777));
  // A copy that launches and is killed while its game runs.
  ASSERT_EQ(AsUser(kLauncherUid, [&] {
              fx.session->StartGame(fx.server, 0);
              return std::string(fx.ScriptExists() ? "written" : "not written");
            }),
            "written");
  fx.procs.processes.clear();  // its game has ended meanwhile
  ASSERT_EQ(::unlink((scene.folder + kGameFolderLockName).c_str()), 0);
  PlantLockFile(scene.folder, LeftByUid(), 0600);
  const std::string files = scene.Files();

  const std::string seen = AsUser(kLauncherUid, [&] {
    ForgetSettingsFiles();  // the record the killed copy wrote
    fx.NewSession();
    fx.session->CleanUpAfterEarlierRun();
    return scene.Files();
  });
  EXPECT_EQ(seen, files);
}

// A copy started in a pid namespace of its own (a container, a sandbox)
// cannot see a game that runs outside it: at its start, the files and the
// record of an earlier run's game stay, though that game is nowhere among
// the processes it sees. Its next launch into that folder asks, No the
// default: No leaves all as it was and starts nothing; Yes takes the earlier
// files out and launches, with its own files in their place.
TEST(GameFolderClaim, ACopyInAContainerKeepsTheFilesOfAGameItCannotSee) {
  if (!CanActAsOtherUsers()) GTEST_SKIP() << "needs root for a pid namespace with its own /proc";
  for (PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
    SCOPED_TRACE(answer == PromptAnswer::Yes ? "Yes" : "No");
    ClaimScene scene;
    SessionFixture& fx = scene.fx;
    fx.session->StartGame(fx.server, 0);
    ASSERT_EQ(fx.manager->GetState(), RunningGame);
    fx.session.reset();  // the copy outside ends while its game runs
    fx.manager->SetState(Ready);
    fx.procs.processes.clear();  // and the game is not among the processes the container sees
    fx.procs.spawns.clear();
    const std::string files = scene.Files();
    ASSERT_EQ(ReadWrittenGameFiles().folder, scene.folder);
    // What the container's launch writes in their place: the same, with its password.
    std::string relaunched = files;
    for (size_t at; (at = relaunched.find("secret")) != std::string::npos;) relaunched.replace(at, 6, "second");

    const std::string seen = AsUser(
        0,
        [&] {
          auto state = [&] {
            const WrittenGameFiles record = ReadWrittenGameFiles();
            const std::string now = scene.Files();
            return std::string(now == files ? "as before" : now == relaunched ? "relaunched" : "changed:\n" + now) +
                   (record.folder != scene.folder ? ", no record"
                    : record.writerPid == int(::getpid()) ? ", the record this copy's"
                                                          : ", the record kept");
          };
          ForgetSettingsFiles();
          fx.NewSession();
          fx.session->CleanUpAfterEarlierRun();
          std::string out = "start: " + state() + "\n";
          fx.server->joinPassword = "second";
          fx.prompt.answers = {answer};
          fx.session->StartGame(fx.server, 0);
          for (const auto& shown : fx.prompt.shown)
            out += "asked: " + shown.text + (shown.defaultButton == PromptAnswer::No ? " (No the default)" : "") + "\n";
          out += fx.procs.spawns.empty() ? "not started" : "started";
          return out + "; " + state();
        },
        true);
    if (seen.rfind("no namespace", 0) == 0) GTEST_SKIP() << seen;
    EXPECT_EQ(seen, std::string("start: as before, the record kept\n") + "asked: " + kEarlierGameQuestion +
                        " (No the default)\n" +
                        (answer == PromptAnswer::No ? "not started; as before, the record kept"
                                                    : "started; relaunched, the record this copy's"));
  }
}
