// Load and Save of a full settings file: every key of the record, full
// histories and lists, buddies and per-game style extra sections.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/AtomicFile.h"

#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "platform/Resolver.h"
#include "support/TempDir.h"

namespace {

class NoResolver : public Resolver {
 public:
  std::optional<uint32_t> ResolveIPv4(const std::string&) override { return std::nullopt; }
  std::optional<uint32_t> LocalAddress() override { return 0x0100007fu; }
};

// Fills every list and history so the file is as large as the program makes it.
void WriteFullFile() {
  NoResolver resolver;
  CSettingsRecord r(&resolver);
  for (auto* list : {r.m_rcon_cmds, r.m_rcon_logcmds})
    for (int i = 0; i < 50; ++i) list[i] = "status; echo command number " + std::to_string(i);
  for (auto* list : {r.m_rcon_Acmd, r.m_rcon_Asay, r.m_rcon_Acsay, r.m_rcon_Atsay, r.m_rcon_Avsay, r.m_rcon_Achat})
    for (int i = 0; i < 20; ++i) list[i] = "admin_say hello " + std::to_string(i);
  for (int i = 1; i < kMapHistorySize; ++i) r.m_mapHistory[i] = "de_map" + std::to_string(i);
  for (int i = 0; i < kModLaunchSlots; ++i)
    r.m_modLaunch[i] = {"/games/hl" + std::to_string(i), "/games/hl/hl_linux", "mod" + std::to_string(i)};
  r.m_modLaunchCount = kModLaunchSlots;
  for (int i = 0; i < 30; ++i) r.AddMod("usermod" + std::to_string(i), "User mod " + std::to_string(i));
  for (int i = 0; i < 100; ++i) r.m_buddyData.push_back("0\"\\\"buddy" + std::to_string(i) + "\"\\\"\"\\\"\"\\\"\"\\\"\"\\\"");
  for (uint32_t i = 0; i < 200; ++i) r.m_buddyListOrder->push_back(i);
  r.Save();
  for (int g = 0; g < 11; ++g)
    for (const char* key : {"ProgramFile", "ProgramDir", "ConfigFile", "WONManualIP", "GameFlags", "ParamFlags"})
      WriteSettingString(key, "value", "Game " + std::to_string(g));
}

void BM_SettingsLoad(benchmark::State& state) {
  TempDir dir;
  ScopedSettingsFolder folder(dir.Path());
  WriteFullFile();
  NoResolver resolver;
  CSettingsRecord r(&resolver);
  IniStore& ini = SettingsFile();
  std::string path = ini.Path();
  for (auto _ : state) {
    // Touch the file so every load parses it again, as at program start.
    state.PauseTiming();
    std::string text;
    ReadWholeFile(path, text);
    AtomicFile::Save(path, text, 0600);
    state.ResumeTiming();
    r.m_buddyTrackerGroups->clear();
    r.m_buddyListOrder->clear();
    r.m_modLaunchCount = 0;
    r.Load();
    benchmark::DoNotOptimize(r.m_PortAnz);
  }
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_SettingsLoad)->Unit(benchmark::kMicrosecond);

void BM_SettingsSave(benchmark::State& state) {
  TempDir dir;
  ScopedSettingsFolder folder(dir.Path());
  WriteFullFile();
  NoResolver resolver;
  CSettingsRecord r(&resolver);
  r.Load();
  IniStore& ini = SettingsFile();
  size_t writesBefore = ini.DiskWrites();
  int64_t saves = 0;
  for (auto _ : state) {
    r.m_WindowPos_x = static_cast<int>(saves);  // one changed value, as at exit
    r.Save();
    ++saves;
  }
  state.counters["disk_writes_per_save"] =
      static_cast<double>(ini.DiskWrites() - writesBefore) / static_cast<double>(saves ? saves : 1);
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(ini.Path()));
}
BENCHMARK(BM_SettingsSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
