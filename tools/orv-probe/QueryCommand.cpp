// orv-probe query ADDR[:PORT]...: asks each server the way a ping pass (list
// query on sockets 1-60) and the selected-server poll (detail query on socket
// 0) do, and prints one JSON object per server with the record's fields and,
// after the detail query, the rules (name, value) and players (index, name,
// frags, time) in the order the lists receive them.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ServerProbeSupport.h"
#include "common/Probe.h"
#include "core/Address.h"
#include "core/QueryMessageLimiter.h"
#include "core/QuerySocket.h"
#include "core/ServerTable.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "platform/Prompt.h"

namespace {

constexpr int kListSockets = 60;

class ProbeOwner final : public QuerySocketOwner {
 public:
  void OnQueryFinished(ServerRecord&, int socketIndex, bool) override { finished.push_back(socketIndex); }
  void OnSocketFailure() override { failed = true; }
  // What the detail query hands the rules and players lists, as it hands it.
  void ShowRules(ServerRecord&, const std::vector<RulePair>& pairs) override { rules = pairs; }
  void UpdatePlayerList(int mode, const PlayerListTexts& row) override {
    if (mode == 1) players.clear();
    if (mode == 2) players.push_back(row);
  }
  std::vector<int> finished;
  bool failed = false;
  std::vector<RulePair> rules;
  std::vector<PlayerListTexts> players;
};

// The selected-server poll's rules and players of one server, as JSON arrays.
struct DetailLists {
  std::string rules = "[]";
  std::string players = "[]";
};

DetailLists ListsJson(const ProbeOwner& owner) {
  std::vector<std::string> rules, players;
  for (const RulePair& p : owner.rules) rules.push_back(JsonLine().Str("name", p.name).Str("value", p.value).Text());
  int index = 0;
  for (const PlayerListTexts& p : owner.players)
    players.push_back(
        JsonLine().Int("index", ++index).Str("name", p.name).Str("frags", p.frags).Str("time", p.time).Text());
  return {JsonArray(rules), JsonArray(players)};
}

std::string CharText(char c) { return c ? std::string(1, c) : std::string(); }

void PrintRecord(const ServerRecord& r, const DetailLists* lists) {
  JsonLine line;
  line
      .Str("addressText", r.addressText)
      .Int("port", r.port)
      .Int("ip", r.ip)
      .Int("status", r.status)
      .Int("ping", r.ping)
      .Str("reportedAddress", r.info.reportedAddress)
      .Str("hostName", r.info.hostName)
      .Str("map", r.info.map)
      .Str("gameDir", r.info.gameDir)
      .Str("description", r.info.description)
      .Int("players", r.players)
      .Int("maxPlayers", r.maxPlayers)
      .Int("protocolVersion", r.protocolVersion)
      .Str("serverType", CharText(r.serverType))
      .Str("os", CharText(r.os))
      .Str("passwordMark", CharText(r.passwordMark))
      .Int("infoAnswered", r.infoAnswered)
      .Int("queryKind", r.queryKind)
      .Int("publicSlotsFree", r.publicSlotsFree)
      .Int("anticheatFlags", r.anticheatFlags)
      .Int("friendlyFire", r.friendlyFire)
      .Str("timeLeft", r.timeLeft)
      .Str("adminModVersion", r.adminModVersion)
      .Str("clanModVersion", r.clanModVersion)
      .Str("addonSummary", r.addonSummary)
      .Int("pelluxPort", r.pelluxPort)
      .Int("flags", r.flags)
      .Int("favorite", r.favorite)
      .Int("countryIndex", r.countryIndex)
      .Int("publicPassword", r.publicPassword)
      .Int("slotOverride", r.slotOverride)
      .Str("alias", r.alias)
      .Str("dynamicHost", r.dynamicHost)
      .Str("adminModKey", r.adminModKey)
      .Str("clanModKey", r.clanModKey)
      .Str("spareText1", r.spareText1)
      .Str("spareText2", r.spareText2)
      .Int("lastAnswerTime", r.lastAnswerTime);
  if (lists) line.Raw("rules", lists->rules).Raw("players", lists->players);
  line.Print();
}

int Run(const ProbeArgs& argsIn) {
  ProbeArgs args = argsIn;
  std::string timeoutText = "1500";
  TakeOption(args, "--timeout", timeoutText);
  const bool friends = TakeFlag(args, "--friends");
  const bool pellux = TakeFlag(args, "--pellux");
  const bool listOnly = TakeFlag(args, "--list-only");
  const int64_t timeoutMs = std::clamp<int64_t>(std::atoll(timeoutText.c_str()), 50, 30000);
  if (args.empty() || args.size() > 1000) {
    std::fprintf(stderr, "usage: orv-probe query [--timeout MS] [--friends] [--pellux] [--list-only] ADDR[:PORT]...\n");
    return 2;
  }

  const Clock& clock = SystemClock::Instance();
  PollEventLoop loop;
  StderrPrompt prompt;
  QueryMessageLimiter limiter(clock);
  QueryOptions options;
  options.getWonIds = friends;
  options.getPelluxWonIds = pellux;
  ProbeOwner owner;
  CServerTable table;
  QuerySocketContext ctx{loop, clock, prompt, limiter, options, nullptr, nullptr};

  int status = 0;
  std::vector<ServerRecord*> records;  // in argument order; repeats share a record
  for (const std::string& a : args) {
    uint32_t ip = 0;
    int port = 0;
    std::string text;
    if (!ParseAddressPort(a.c_str(), &ip, &port, &text) || port <= 0 || port > 65535) {
      JsonLine().Str("address", a).Str("error", "not a numeric address[:port]").Print();
      status = 1;
      continue;
    }
    records.push_back(table.FindOrAdd(FormatPackedAddress(ip), port, ip));
  }

  // List pass: up to 60 list queries at a time.
  std::vector<std::unique_ptr<CQuerySocket>> sockets;
  const size_t socketCount = std::min<size_t>(kListSockets, std::max<size_t>(1, records.size()));
  for (size_t i = 1; i <= socketCount && !owner.failed; ++i)
    sockets.push_back(std::make_unique<CQuerySocket>(ctx, owner, static_cast<int>(i)));
  if (owner.failed) return 1;
  auto pass = table.OpenCursor();
  if (!pass) return 1;
  auto startNext = [&](CQuerySocket& s) {
    ServerRecord* r = pass.Next();
    return r && s.StartListQuery(r, false, false) == 1;
  };
  int working = 0;
  for (auto& s : sockets) working += startNext(*s) ? 1 : 0;
  const int64_t passEnd = clock.MonotonicMs() + (timeoutMs + 100) * (1 + static_cast<int64_t>(records.size()));
  while (working > 0 && clock.MonotonicMs() < passEnd) {
    loop.RunOnce(10);
    owner.finished.clear();
    for (auto& s : sockets) {
      const bool done = s->Record() && s->GetPending() == 0;
      const bool timedOut = s->IsTimedOut(clock.MonotonicMs(), timeoutMs, false, 0);
      if (!done && !timedOut) continue;
      if (timedOut) s->Record()->status = ServerStatus::kTimedOut;
      s->Reset(false);
      --working;
      working += startNext(*s) ? 1 : 0;
    }
  }

  // Selected-server poll: the detail query of each server on socket 0.
  std::map<const ServerRecord*, DetailLists> details;
  if (!listOnly) {
    CQuerySocket selected(ctx, owner, 0);
    if (owner.failed) return 1;
    selected.SetSelectedServerSocket(true);
    table.ForEach([&](ServerRecord& r) {
      owner.rules.clear();
      owner.players.clear();
      if (!selected.StartDetailQuery(&r, -1, true, true)) return;
      const int64_t end = clock.MonotonicMs() + timeoutMs + 100;
      while (selected.GetPending() && !selected.IsTimedOut(clock.MonotonicMs(), timeoutMs, false, 0) &&
             clock.MonotonicMs() < end)
        loop.RunOnce(10);
      const uint32_t left = selected.GetPending();
      if (left == QueryPending::kFriends || left == QueryPending::kPellux) {
        r.status = ServerStatus::kAnswered;  // a silent plug-in does not make the server silent
      } else if (left) {
        r.ping = kNoPing;
        r.status = ServerStatus::kTimedOut;
      }
      selected.Reset(false);
      details[&r] = ListsJson(owner);
    });
  }

  for (const ServerRecord* r : records) {
    auto it = details.find(r);
    PrintRecord(*r, it == details.end() ? nullptr : &it->second);
  }
  return status;
}

}  // namespace

static ProbeCommand reg("query",
                        "query [--timeout MS] [--friends] [--pellux] [--list-only] ADDR[:PORT]...  ask game servers",
                        Run);
