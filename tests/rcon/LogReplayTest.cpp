// Replay of saved logs: the worker reads, the parser runs in Step on this
// thread; a vanished file is reported while the others are replayed.
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include <unistd.h>

#include "rcon/LogReplay.h"
#include "rcon/RconLog.h"
#include "rcon/RconTestSupport.h"
#include "support/LogLineGenerator.h"

namespace {
struct CountingView final : RconLogView {
  void RemoveEventRows(const LogEvent&, uint32_t) override {}
  void RemoveAllRows() override {}
  void InsertEvent(LogEvent&) override { ++inserted; }
  void RefillLists() override { ++refills; }
  int inserted = 0, refills = 0;
};

struct BotMessages final : LogRelayHook {
  void RelayBotMessage(const std::string& text, int) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

class LogReplayTest : public RconSessionFixture {
 protected:
  // Steps until the run ends (bounded: 5 s of wall time for the reader).
  bool RunToEnd(CLogReplay& replay) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end)
      if (replay.Step(500)) return true;
      else std::this_thread::yield();
    return false;
  }
};

TEST_F(LogReplayTest, WholeMapAndAVanishedFile) {
  settings->m_rcon_limitLines = 0;
  const std::string path = dir.Path() + "/server.log";
  const std::vector<GeneratedLogLine> map = GenerateLogMap();
  const std::string longChat(600, 'x');
  {
    std::ofstream out(path, std::ios::binary);
    for (const GeneratedLogLine& g : map) out << g.line << "\n";
    out << "L 12/31/2002 - 23:59:59: " << GeneratedToken(0, "CT") << " say \"" << longChat << "\"\n";
    out << "L 12/31/2002 - 23:59:59: " << std::string(9000, 'y') << "\n";  // cut at 8191
  }
  CountingView view;
  BotMessages bot;
  CRconLog& log = session->Log();
  log.SetView(&view);
  log.SetRelay(&bot);
  CLogReplay replay(log, {{dir.Path() + "/gone.log", 100}, {path, 1000}});
  replay.Start();
  EXPECT_EQ(settings->m_logReplayRunning, 1);
  ASSERT_TRUE(RunToEnd(replay));
  EXPECT_EQ(settings->m_logReplayRunning, 0);

  std::map<int, int> want, got;
  for (const GeneratedLogLine& g : map) ++want[g.kind];
  ++want[LogKind::kChat];
  ++want[LogKind::kOther];
  for (const auto& e : log.Store().Events()) ++got[e->kind];
  EXPECT_EQ(got, want);
  const LogEvent& chat = *log.Store().Events()[map.size()];
  EXPECT_EQ(chat.text, longChat);
  EXPECT_EQ(log.Store().Events().back()->line.size(), CLogReplay::kMaxLine);

  CPlayerTable& players = session->PlayerTable();
  const PlayerRow* alice = players.FindRowByText(PlayerFind::kName, "Alice");
  ASSERT_TRUE(alice);
  EXPECT_EQ(alice->frags, 1);
  EXPECT_EQ(alice->teamKills, 1);
  const PlayerRow* bob = players.FindRowByText(PlayerFind::kName, "Bob the <Builder>");
  ASSERT_TRUE(bob);
  EXPECT_EQ(bob->deaths, 1);
  EXPECT_EQ(bob->flags, 0u);  // rows' flags, teams and userids cleared at the end
  EXPECT_EQ(bob->team, 0);

  EXPECT_TRUE(replay.Failed());
  EXPECT_EQ(replay.ResultText(), "Error reading form File\n" + dir.Path() + "/gone.log\n");
  EXPECT_EQ(view.inserted, 0);  // nothing is inserted during the run; the lists are refilled once
  EXPECT_GE(view.refills, 1);
  EXPECT_EQ(bot.messages.front(), "Parsing logfile gone.log");
  EXPECT_EQ(bot.messages.back(), "Finished parsing logfile");
  log.SetView(nullptr);
  log.SetRelay(nullptr);
}

// A zero byte cuts its line where the parser stops reading; the next line is still replayed.
TEST_F(LogReplayTest, ZeroByteCutsOnlyItsOwnLine) {
  settings->m_rcon_limitLines = 0;
  const std::string path = dir.Path() + "/zero.log";
  const std::string start = "L 12/31/2002 - 23:59:58: " + GeneratedToken(0, "CT") + " say \"a";
  {
    std::ofstream out(path, std::ios::binary);
    out << start << '\0' << "b\"\n";
    out << "L 12/31/2002 - 23:59:59: " << GeneratedToken(0, "CT") << " say \"next\"\n";
  }
  CLogReplay replay(session->Log(), {{path, 1}});
  replay.Start();
  ASSERT_TRUE(RunToEnd(replay));
  const auto& events = session->Log().Store().Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]->line, start);
  EXPECT_EQ(events[1]->text, "next");
}

TEST_F(LogReplayTest, StopEndsTheRunAfterTheCurrentLine) {
  const std::string path = dir.Path() + "/big.log";
  {
    std::ofstream out(path);
    for (const std::string& l : GenerateLogLines(5000)) out << l << "\n";
  }
  CLogReplay replay(session->Log(), {{path, 1}});
  replay.Start();
  replay.RequestStop();
  ASSERT_TRUE(replay.Step());
  EXPECT_FALSE(replay.Running());
  EXPECT_EQ(settings->m_logReplayRunning, 0);
  EXPECT_EQ(replay.ResultText(), "Successful!");
}

// A folder (which fopen takes) and a file whose reading fails (the process's
// own memory file fails at address 0) are reported, never "Successful!".
TEST_F(LogReplayTest, AFolderAndAReadErrorAreFailures) {
  const std::string path = dir.Path() + "/server.log";
  {
    std::ofstream out(path);
    out << GenerateLogLines(3)[0] << "\n";
  }
  CLogReplay replay(session->Log(), {{dir.Path(), 1}, {"/proc/self/mem", 1}, {path, 1}});
  replay.Start();
  ASSERT_TRUE(RunToEnd(replay));
  EXPECT_TRUE(replay.Failed());
  EXPECT_EQ(replay.ResultText(), "Error reading form File\n" + dir.Path() + "\n/proc/self/mem\n");
  EXPECT_EQ(replay.ResultCaption(), "Could not open the file(s)!");
  EXPECT_EQ(session->Log().Store().Size(), 1u) << "the readable file is replayed";
}

// Stop also ends the skipping of an over-long line: a huge file without line
// feeds (sparse, so it costs no disk) would otherwise keep the reader busy
// long after the run ended.
TEST_F(LogReplayTest, StopEndsTheReaderInsideAnEndlessLine) {
  const std::string path = dir.Path() + "/noline.log";
  {
    std::ofstream out(path);
    out << "L 12/31/2002 - 23:59:59: ";
  }
  ASSERT_EQ(::truncate(path.c_str(), off_t{1} << 40), 0);  // 1 TiB of zero bytes
  CLogReplay replay(session->Log(), {{path, 1}});
  replay.Start();
  // Let the reader get into the line.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  replay.RequestStop();
  ASSERT_TRUE(replay.Step());
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!replay.ReaderEnded() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(replay.ReaderEnded());
}
}  // namespace
