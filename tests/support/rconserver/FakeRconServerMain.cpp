// orv-fake-rcon-server: the tests' fake game server console as a program, to
// try the real window against. It listens on 127.0.0.1 only, answers rcon as
// the engine does, the server queries on the same port (so the server list
// shows it and its plug-ins), sends log lines to the "logaddress" target, and
// forgets its challenges as a restart does: on SIGUSR1 or every few seconds.
// SIGUSR2 switches refusing every challenge on and off. Prints JSON lines.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "support/FakeRconServer.h"
#include "support/GameServerReplies.h"

namespace {
volatile std::sig_atomic_t g_quit = 0;
volatile std::sig_atomic_t g_newChallenge = 0;
volatile std::sig_atomic_t g_toggleRefusal = 0;

void OnSignal(int sig) {
  if (sig == SIGUSR1) g_newChallenge = 1;
  else if (sig == SIGUSR2) g_toggleRefusal = 1;
  else g_quit = 1;
}

std::string Json(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

void Print(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

struct Options {
  int port = 0;
  std::string password = "secret";
  std::string gameDir = "cstrike";
  std::string adminMod = "2.50.60";
  std::string clanMod;
  int logEveryMs = 3000;
  int newChallengeEverySeconds = 0;
  int runSeconds = 3600;
  bool bothRefusals = false;
  bool lanPlayers = false;
};

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: orv-fake-rcon-server [--port N] [--password PW] [--gamedir DIR]\n"
               "         [--admin-mod VERSION|''] [--clan-mod VERSION] [--log-every MS]\n"
               "         [--new-challenge-every SECONDS] [--seconds SECONDS] [--both-refusals 0|1]\n"
               "         [--lan-players 0|1]\n"
               "Listens on 127.0.0.1. SIGUSR1: new challenge now; SIGUSR2: refuse every\n"
               "challenge (on/off); SIGTERM or SIGINT: quit. Stops after --seconds (3600).\n");
  std::exit(2);
}

Options ReadOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) Usage();
    const std::string v = argv[++i];
    if (a == "--port") o.port = std::atoi(v.c_str());
    else if (a == "--password") o.password = v;
    else if (a == "--gamedir") o.gameDir = v;
    else if (a == "--admin-mod") o.adminMod = v;
    else if (a == "--clan-mod") o.clanMod = v;
    else if (a == "--log-every") o.logEveryMs = std::atoi(v.c_str());
    else if (a == "--new-challenge-every") o.newChallengeEverySeconds = std::atoi(v.c_str());
    else if (a == "--seconds") o.runSeconds = std::atoi(v.c_str());
    else if (a == "--both-refusals") o.bothRefusals = v == "1";
    else if (a == "--lan-players") o.lanPlayers = v == "1";
    else Usage();
  }
  if (o.port < 0 || o.port > 65535 || o.runSeconds <= 0 || o.runSeconds > 86400) Usage();
  return o;
}

// A few players: one without a WonID (a STEAM id, read as 0), one with a
// Windows-1252 name, one with a ";" in it.
std::vector<FakeRconServer::Player> Players() {
  return {{"Alice", 2, "STEAM_0:1:1234", 3, "12:34", 40, 0, "127.0.0.1:27005"},
          {"Bob", 3, "1002", 1, "01:02", 80, 1, "127.0.0.2:27005"},
          {"Ren\xE9", 4, "1003", 0, "00:40", 60, 0, "127.0.0.3:27005"},
          {"semi;colon", 5, "1004", 2, "05:00", 30, 0, "127.0.0.4:27005"}};
}

std::string Token(const FakeRconServer::Player& p, const char* team) {
  return "\"" + p.name + "<" + std::to_string(p.userId) + "><" + p.uniqueId + "><" + team + ">\"";
}
}  // namespace

int main(int argc, char** argv) {
  const Options o = ReadOptions(argc, argv);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGUSR1, OnSignal);
  std::signal(SIGUSR2, OnSignal);
  std::signal(SIGPIPE, SIG_IGN);

  PollEventLoop loop;
  SystemClock& clock = SystemClock::Instance();
  FakeRconServer server(loop, clock, o.password, static_cast<uint16_t>(o.port));
  if (server.Port() == 0 || (o.port != 0 && server.Port() != o.port)) {
    Print("{\"event\":\"error\",\"text\":\"cannot listen on 127.0.0.1:" + std::to_string(o.port) + "\"}");
    return 1;
  }
  server.gameDir = o.gameDir;
  server.players = Players();
  // Two unauthenticated players, whose WonIDs read 4294967295 alike, and a bot.
  if (o.lanPlayers)
    server.players.insert(server.players.end(), {{"Bo", 19, "4294967295", 2, "03:00", 20, 0, "127.0.0.19:27005"},
                                                 {"2 users", 23, "4294967295", 0, "02:00", 25, 0, "127.0.0.23:27005"},
                                                 {"[BOT] Ed", 31, "BOT", 1, "09:00", 0, 0, ""}});
  // A stale challenge answered with the password's refusal in front.
  if (o.bothRefusals) server.staleChallengeReply = FakeRconServer::kBothRefusals;
  // The Vars page's variables, as a Counter-Strike server prints them.
  for (const char* name : {"mp_flashlight", "mp_forcechasecam", "mp_autokick", "mp_tkpunish", "mp_mirrordamage",
                           "mp_autoteambalance", "mp_footsteps", "sv_cheats", "sv_lan"})
    server.cvars[name] = "0";
  server.cvars.insert({{"mp_friendlyfire", "0"}, {"sv_gravity", "800"}, {"developer", "0"}, {"mp_timeleft", "1500"},
                       {"mp_c4timer", "35"}, {"mp_roundtime", "5"}, {"mp_buytime", "1.5"}, {"mp_freezetime", "6"},
                       {"mp_hostagepenalty", "13"}});

  // The server list's queries, answered from the same port as the engine does.
  fake::ServerInfo info;
  info.address = "127.0.0.1:" + std::to_string(server.Port());
  info.hostName = server.hostName;
  info.map = server.map;
  info.gameDir = o.gameDir;
  info.players = static_cast<int>(server.players.size());
  std::vector<std::pair<std::string, std::string>> rules{{"mp_timelimit", "30"}};
  if (!o.adminMod.empty()) rules.emplace_back("admin_mod_version", o.adminMod);
  if (!o.clanMod.empty()) rules.emplace_back("clanmod_version", o.clanMod);
  server.queryAnswers = [&](const std::string& request) -> std::vector<std::string> {
    if (request == "infostring") return {fake::InfoAnswerM(info)};
    if (request == "rules") return {fake::RulesAnswer(rules)};
    if (request == "players") {
      std::vector<fake::Player> players;
      for (const auto& p : server.players) players.push_back({p.name, p.frags, 600.0f});
      return {fake::PlayersAnswer(players)};
    }
    return {};
  };

  size_t shownCommands = 0;
  size_t shownReceived = 0;
  auto report = [&] {
    for (; shownReceived < server.received.size(); ++shownReceived) {
      const std::string& d = server.received[shownReceived];
      if (d.compare(0, 9, "\xFF\xFF\xFF\xFFrcon ") == 0) {
        // Without the password: the challenge and the command.
        const size_t q = d.find('"');
        const size_t q2 = q == std::string::npos ? q : d.find('"', q + 1);
        std::string shown = d.substr(4, q == std::string::npos ? std::string::npos : q - 4);
        if (q2 != std::string::npos) shown += "\"***\"" + d.substr(q2 + 1);
        Print("{\"event\":\"datagram\",\"text\":" + Json(shown) + "}");
      }
    }
    for (; shownCommands < server.commands.size(); ++shownCommands)
      Print("{\"event\":\"command\",\"text\":" + Json(server.commands[shownCommands]) + "}");
  };
  auto newChallenge = [&](const char* why) {
    server.NewChallenges();
    Print(std::string("{\"event\":\"new-challenge\",\"why\":\"") + why + "\"}");
  };

  int logLine = 0;
  loop.AddTimer(o.logEveryMs > 0 ? o.logEveryMs : 3600'000, [&] {
    if (o.logEveryMs <= 0 || server.logTarget.addr == 0) return;
    const auto& ps = server.players;
    const auto& a = ps[static_cast<size_t>(logLine) % ps.size()];
    const auto& b = ps[static_cast<size_t>(logLine + 1) % ps.size()];
    const std::string line = (logLine % 2 == 0)
                                 ? Token(a, "CT") + " killed " + Token(b, "TERRORIST") + " with \"deagle\""
                                 : Token(a, "CT") + " say \"line " + std::to_string(logLine) + "\"";
    ++logLine;
    server.SendLogLine(line);
  });
  if (o.newChallengeEverySeconds > 0)
    loop.AddTimer(o.newChallengeEverySeconds * 1000, [&] { newChallenge("timer"); });

  Print("{\"event\":\"ready\",\"address\":\"127.0.0.1\",\"port\":" + std::to_string(server.Port()) +
        ",\"pid\":" + std::to_string(static_cast<long>(getpid())) + "}");
  const int64_t end = clock.MonotonicMs() + static_cast<int64_t>(o.runSeconds) * 1000;
  while (!g_quit && clock.MonotonicMs() < end) {
    loop.RunOnce(100);
    report();
    if (g_newChallenge) {
      g_newChallenge = 0;
      newChallenge("signal");
    }
    if (g_toggleRefusal) {
      g_toggleRefusal = 0;
      server.faults.badChallenge = !server.faults.badChallenge;
      Print(std::string("{\"event\":\"refuse-challenges\",\"on\":") + (server.faults.badChallenge ? "true" : "false") +
            "}");
    }
  }
  Print("{\"event\":\"quit\"}");
  return 0;
}
