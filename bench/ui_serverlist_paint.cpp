// Painting the visible rows of the main window's server list holding 30 000
// servers, offscreen: every cell's text, the age shade, country flags and
// the status icon strip, as one repaint of the list. Goal: under 10 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <memory>
#include <string>

#include "core/CountryTable.h"
#include "core/ServerManager.h"
#include "core/SettingsRecord.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/MainTick.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/DatagramSocket.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/ui/MainWindowHome.h"

namespace {

constexpr int kServers = 30000;
constexpr int64_t kNow = 1'800'000'000;

// Servers of every kind the strip and the colours tell apart.
void Vary(ServerRecord& r, int i) {
  r.info.hostName = "Server number " + std::to_string(i) + " | all maps | fast downloads";
  r.info.map = i % 3 ? "de_dust2" : "cs_italy";
  r.info.gameDir = "cstrike";
  r.infoAnswered = 1;
  r.status = ServerStatus::kAnswered;
  r.players = i % 17;
  r.maxPlayers = 16;
  if (r.players >= r.maxPlayers) r.flags |= ServerFlag::kFull;
  r.ping = static_cast<uint32_t>(20 + i % 300);
  r.favorite = i % 11 == 0;
  r.passwordMark = i % 5 == 0 ? 'p' : 0;
  r.queryKind = 1;
  r.flags |= ServerFlag::kSecureKnown | (i % 2 ? ServerFlag::kSecure : 0);
  r.anticheatFlags = static_cast<uint32_t>(i % 5) | (i % 7 == 0 ? 0x100u : 0u);
  r.os = i % 2 ? 'l' : 'w';
  r.serverType = "ldp"[i % 3];
  r.countryIndex = static_cast<uint16_t>(2 * (i % kCountryCount));
  r.lastAnswerTime = static_cast<int32_t>(kNow - i % 200);
}

void BM_PaintVisibleRowsOf30000Servers(benchmark::State& state) {
  DataHome home;
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  CMainDlg::Options o = TimerlessOptions(&prompt, resolver);
  {
    auto dlg = std::make_unique<CMainDlg>(o);
    dlg->resize(1280, 800);
    dlg->show();
    CServerManager& mgr = *dlg->Manager();
    for (int i = 0; i < kServers; ++i) {
      // 127.1.x.y: loopback addresses only, never asked here anyway.
      const auto b = static_cast<uint8_t>(i >> 8), c = static_cast<uint8_t>(i & 0xFF);
      ServerRecord* r = mgr.AddServer("127.1." + std::to_string(b) + "." + std::to_string(c), 27015,
                                      PackIPv4(127, 1, b, c), false);
      if (r) Vary(*r, i);
    }
    mgr.hooks.filter = nullptr;  // all of them shown, whatever the stored filters say
    mgr.ApplyFilters(0);
    dlg->Tick()->repaintWallSeconds = kNow;
    QApplication::processEvents();
    CServerListWidget* list = dlg->ServerList();
    QWidget* viewport = list->viewport();
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
      viewport->render(&image);
      benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows"] = list->GetItemCount();
    state.counters["width"] = viewport->width();
    state.counters["height"] = viewport->height();
    dlg->close();
  }
}
BENCHMARK(BM_PaintVisibleRowsOf30000Servers)->Unit(benchmark::kMillisecond);

}  // namespace
