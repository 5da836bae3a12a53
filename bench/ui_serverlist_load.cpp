// The saved server list of 10 000 servers (the start-up comparison's list)
// loaded as the main window does at start, before it can show: the file read
// and decoded into the table, the rows handed to the list, then the list
// sorted by the stored column. The heap is trimmed before each load, so the
// records land on fresh pages as they do at start (on some machines the
// page faults are most of the time). Also the heap the loaded list holds per
// server (records, their strings, the table and the rows), and the decode
// alone on a warm heap.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <memory>
#include <string>

#include "core/ServerListFile.h"
#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/AtomicFile.h"
#include "startup/BenchList.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/ui/MainWindowHome.h"

namespace {

constexpr int kServers = 10000;

size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_LoadListOf10000ServersIntoMainWindow(benchmark::State& state) {
  DataHome home(kRunBeforeIni + "SLlastSortColumn=3\n");
  const std::string path = home.File("list.cfg");
  AtomicFile::Save(path, bench::ListFileImage(kServers));
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  CMainDlg::Options o = TimerlessOptions(&prompt, resolver);
  auto dlg = std::make_unique<CMainDlg>(o);
  dlg->resize(1100, 800);
  dlg->show();
  QApplication::processEvents();
  CServerManager& mgr = *dlg->Manager();
  size_t held = 0;
  for (auto _ : state) {
    state.PauseTiming();
    mgr.ClearServerList(false);
    QApplication::processEvents();
    malloc_trim(0);
    const size_t before = HeapInUse();
    state.ResumeTiming();
    mgr.LoadServerList(path);
    mgr.SortList();
    state.PauseTiming();
    held = HeapInUse() - before;
    QApplication::processEvents();  // the first paint of the rows, not timed
    state.ResumeTiming();
  }
  state.counters["rows"] = mgr.ShownRows();
  state.counters["heapBytesPerServer"] = static_cast<double>(held) / kServers;
  state.counters["recordBytes"] = sizeof(ServerRecord);
  dlg->close();
}
BENCHMARK(BM_LoadListOf10000ServersIntoMainWindow)->Unit(benchmark::kMillisecond);

void BM_DecodeListOf10000Servers(benchmark::State& state) {
  const std::string image = bench::ListFileImage(kServers);
  for (auto _ : state) {
    CServerTable table;
    auto res = ServerListFile::Decode(image, table);
    benchmark::DoNotOptimize(res.rows.data());
    state.PauseTiming();
    table.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DecodeListOf10000Servers)->Unit(benchmark::kMillisecond);

}  // namespace
