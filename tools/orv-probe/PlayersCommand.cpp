// orv-probe players ADDR:PORT [--cycles N] [--timeout MS] [--friends] [--no-pellux] [--autoadd FLAGS]
// Polls one loopback game server as the selected-server poll does (detail
// query on socket 0, then the end of the update) and prints, after each
// cycle, every row of the server player table with its state, the players
// list's item word and image, and the database entries the row links to.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ServerProbeSupport.h"
#include "common/Probe.h"
#include "core/Address.h"
#include "core/ServerManager.h"
#include "core/ServerPlayerTable.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "players/WonIDDatabase.h"

namespace {

struct ListRow {
  uint32_t item;
  int image;
};

// The players list without a window: keeps the item words and images.
class ProbeList final : public PlayerListControl {
 public:
  std::vector<ListRow> rows;
  int ItemCount() const override { return static_cast<int>(rows.size()); }
  std::string SelectedName() const override { return {}; }
  void SetItem(int row, int oldCount, uint32_t item, int image) override {
    if (row < oldCount && row < ItemCount())
      rows[row] = {item, image};
    else
      rows.insert(rows.begin() + std::min(row, ItemCount()), {item, image});
  }
  void DeleteItemsFrom(int row) override {
    if (row < ItemCount()) rows.resize(row);
  }
  void Resort() override {}
  void SelectName(const std::string&) override {}
};

class ProbeView final : public ServerManagerView {
 public:
  ProbeList list;
  PlayerListControl* PlayersList() override { return &list; }
};

class NoProgress final : public PingProgressRunner {
 public:
  void RunModal(PingProgress&) override {}
  void End() override {}
};

std::string EntryJson(const WonIDEntry* e) {
  if (!e) return "null";
  return JsonLine()
      .Str("key", FormatWonIDKey(e->key, e->IsIp()))
      .Int("flags", e->flags)
      .Int("group", e->Group())
      .Str("names", GetNamesDisplayText(e->names))
      .Text();
}

int Run(const ProbeArgs& argsIn) {
  ProbeArgs args = argsIn;
  std::string cyclesText = "1", timeoutText = "1500", autoAddText = "1";
  TakeOption(args, "--cycles", cyclesText);
  TakeOption(args, "--timeout", timeoutText);
  TakeOption(args, "--autoadd", autoAddText);
  const bool friends = TakeFlag(args, "--friends");
  const bool noPellux = TakeFlag(args, "--no-pellux");
  if (args.size() != 1) {
    std::fprintf(stderr,
                 "usage: orv-probe players [--cycles N] [--timeout MS] [--friends] [--no-pellux] [--autoadd FLAGS] "
                 "127.x.x.x:PORT\n");
    return 2;
  }
  const int cycles = std::clamp(std::atoi(cyclesText.c_str()), 1, 100);
  const int64_t timeoutMs = std::clamp<int64_t>(std::atoll(timeoutText.c_str()), 50, 30000);
  uint32_t ip = 0;
  int port = 0;
  std::string text;
  if (!ParseAddressPort(args[0].c_str(), &ip, &port, &text) || (ip & 0xFF) != 127) {
    JsonLine().Str("address", args[0]).Str("error", "not a loopback address[:port]").Print();
    return 1;
  }

  ProbeHome home;
  if (!home.Ok()) return 1;
  const Clock& clock = SystemClock::Instance();
  PollEventLoop loop;
  StderrPrompt prompt;
  MemoryClipboard clipboard;
  ProbeView view;
  NoProgress progress;
  CServerTable servers;
  // Made before the table that links to it, so it ends after it on every return.
  CWonIDDatabase db(CWonIDDatabase::Services{prompt, clock, clipboard});
  db.SetAutoAddFlags(std::atoi(autoAddText.c_str()));
  ServerPlayerTable players;
  CSettingsRecord settings;
  settings.m_AutoPing = 0;
  settings.m_getwonids = friends ? 1 : 0;
  settings.m_getPelluxWonids = noPellux ? 0 : 1;
  players.AttachDatabase(&db);
  CServerManager::Services services{loop, clock, prompt, view, progress, servers, 0, {}};
  services.players = &players;
  CServerManager manager(services, settings);
  if (manager.QuitRequested()) return 1;
  manager.Options().getWonIds = friends;
  manager.Options().getPelluxWonIds = !noPellux;
  ServerRecord* record = manager.AddServer(FormatPackedAddress(ip), port, ip, true);
  manager.SetSelectionMark(0);
  CQuerySocket& s0 = *manager.Socket(0);

  int status = 0;
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    if (!s0.StartDetailQuery(record, 0)) return 1;
    const int64_t end = clock.MonotonicMs() + timeoutMs + 100;
    while (s0.GetPending() && !s0.IsTimedOut(clock.MonotonicMs(), timeoutMs, false, 0) && clock.MonotonicMs() < end)
      loop.RunOnce(10);
    const uint32_t left = s0.GetPending();
    const bool answered = left == 0 || left == QueryPending::kFriends || left == QueryPending::kPellux;
    if (answered) {
      record->status = ServerStatus::kAnswered;
      manager.OnQueryFinished(*record, 0, true);
    } else {
      s0.Reset(false);
      status = 1;
    }
    JsonLine()
        .Int("cycle", cycle)
        .Bool("answered", answered)
        .Int("pendingLeft", left)
        .Int("listRows", view.list.ItemCount())
        .Int("databaseEntries", db.CountEntries())
        .Print();
    for (const ListRow& row : view.list.rows) {
      const int r = PlayerItemRow(row.item);
      std::vector<std::string> texts;
      for (const std::string& t : players.texts[r]) texts.push_back(JsonQuote(t));
      JsonLine()
          .Int("cycle", cycle)
          .Int("row", r)
          .Str("name", players.texts[r][PlayerColumn::Name])
          .Raw("texts", JsonArray(texts))
          .Int("state", manager.PlayerRowState(r))
          .Int("item", row.item)
          .Int("image", row.image)
          .Raw("wonidEntry", EntryJson(players.wonIdEntry[r]))
          .Raw("ipEntry", EntryJson(players.ipEntry[r]))
          .Print();
    }
  }
  players.AttachDatabase(nullptr);
  return status;
}

}  // namespace

static ProbeCommand reg("players",
                        "players [--cycles N] [--timeout MS] [--friends] [--no-pellux] [--autoadd FLAGS] "
                        "127.x.x.x:PORT  poll a loopback server's players",
                        Run);
