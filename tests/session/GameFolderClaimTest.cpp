// A game's folder says which live copy of orv owns the files written there.
// Another copy stands in here as a second claim (a lock on its own open file),
// which flock tells apart from ours even inside one process.
#include "session/GameFolderClaim.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "session/GameSession.h"
#include "session/LaunchRules.h"
#include "session/SessionFixture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string folder = dir.Path() + "/cstrike/", elsewhere = dir.Path() + "/elsewhere";
    fs::create_directories(folder);
    GameFolderClaim other;
    c.plant(folder, elsewhere, other);
    const bool linkTarget = fs::exists(elsewhere);
    const bool planted = fs::symlink_status(folder + kGameFolderLockName).type() != fs::file_type::not_found;

    GameFolderClaim claim;
    EXPECT_EQ(claim.Claim(folder), c.result);
    EXPECT_EQ(claim.Holds(folder), c.result == R::Claimed);
    if (linkTarget) {
      EXPECT_EQ(Read(elsewhere), "kept") << "written through the link";
    }
    if (c.result != R::Claimed) continue;
    struct stat st{};
    ASSERT_EQ(::lstat((folder + kGameFolderLockName).c_str(), &st), 0);
    if (!planted) {
      EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    EXPECT_EQ(claim.Claim(folder), R::Claimed) << "a claim of ours is no other copy's";
    GameFolderClaim third;
    EXPECT_EQ(third.Claim(folder), R::HeldByAnother);
    claim.Release();
    EXPECT_FALSE(fs::exists(folder + kGameFolderLockName)) << "the lock file stays behind";
    EXPECT_EQ(third.Claim(folder), R::Claimed) << "a claim let go is free";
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
