// The start's check of the data folder on the real file system: a folder of
// a few files, one holding a link of the user's own to a small folder of the
// user's own, and one holding a link to /usr (a tree of some 10^5 names,
// which the check refuses within its bound of names through links).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/DataFolder.h"
#include "support/TempDir.h"

namespace {

enum Scene { kPlain, kSmallLink, kUsrLink };

void CheckDataFolderIn(benchmark::State& state) {
  namespace fs = std::filesystem;
  TempDir dir;
  const std::string folder = dir.Path() + "/orv", linked = dir.Path() + "/linked";
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::owner_all);
  for (const char* name : {"orv.ini", "ORV_SETUP.INI", "orvslist1.cfg", "wonids.wdb"})
    std::ofstream(folder + "/" + name) << "x";
  const auto scene = Scene(state.range(0));
  if (scene == kSmallLink) {
    fs::create_directory(linked);
    fs::permissions(linked, fs::perms::owner_all);
    for (int i = 0; i < 100; ++i) std::ofstream(linked + "/log" + std::to_string(i) + ".txt") << "x";
    fs::create_directory_symlink(linked, folder + "/logs");
  }
  if (scene == kUsrLink) fs::create_directory_symlink("/usr", folder + "/usr");
  DataFolderSystem system = DataFolderSystem::Real();
  system.environment = [&](const char* name) { return std::string(name) == "ORV_HOME" ? folder : ""; };
  bool refused = false;
  for (auto _ : state) {
    const DataFolderCheck check = CheckDataFolder(system);
    refused = !check.refusal.empty();
    benchmark::DoNotOptimize(refused);
  }
  state.SetLabel(refused ? "refused" : "used");
}

}  // namespace

BENCHMARK(CheckDataFolderIn)->Arg(kPlain)->Arg(kSmallLink)->Arg(kUsrLink)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
