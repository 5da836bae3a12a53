// The log stream against the fake server: start and stop, plain and
// forwarded lines, the plug-in's handshake, the saved log, foreign senders.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "rcon/RconLog.h"
#include "rcon/RconLogFile.h"
#include "rcon/RconTestSupport.h"
#include "rcon/ServerGuard.h"
#include "support/LogLineGenerator.h"

namespace {
class RconLogTest : public RconSessionFixture {
 protected:
  void SetUp() override {
    RconSessionFixture::SetUp();
    server->logTarget = Endpoint{PackIPv4(127, 0, 0, 1), 27500};  // reported at connect, restored at stop
    Connect();
    General().logToAddress = "127.0.0.1";
    General().logPort = 0;  // any free port
  }
  CRconLog& Log() { return session->Log(); }
  Endpoint LogEndpoint() { return Endpoint{PackIPv4(127, 0, 0, 1), Log().LogSocket()->LocalPort()}; }
  bool HasCommand(const std::string& prefix) {
    return std::any_of(server->commands.begin(), server->commands.end(),
                       [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
  }
  size_t Events() { return Log().Store().Size(); }
};

TEST_F(RconLogTest, PlainStreamTurnsLinesIntoEventsRowsAndSavedLines) {
  settings->m_rcon_savelogs = 1;
  settings->m_rcon_savelogsFilename = "\\rcon_log.txt";
  Log().OnStartStopLog();
  ASSERT_TRUE(Log().Running());
  const std::string start = "logaddress 127.0.0.1 " + std::to_string(Log().LogSocket()->LocalPort());
  ASSERT_TRUE(Pump([&] { return HasCommand(start); }));
  EXPECT_EQ(server->received.back().back(), '\0');  // counted with its zero byte
  ASSERT_TRUE(Pump([&] { return Events() == 1; }));    // the server's answer comes to the log port

  const std::string kill = GeneratedToken(0, "CT") + " killed " + GeneratedToken(1, "TERRORIST") + " with \"deagle\"";
  ASSERT_TRUE(server->SendLogLine(kill));
  ASSERT_TRUE(server->SendLogLine(GeneratedToken(0, "CT") + " say \"hi\"", true));
  ASSERT_TRUE(Pump([&] { return Events() == 3; }));
  const auto& events = Log().Store().Events();
  ASSERT_EQ(events[1]->kind, LogKind::kKill);
  EXPECT_EQ(events[2]->kind, LogKind::kChat);
  EXPECT_EQ(events[1]->player1->frags, 1);
  EXPECT_EQ(events[1]->player2->deaths, 1);

  Log().OnStartStopLog();
  EXPECT_FALSE(Log().Running());
  ASSERT_TRUE(Pump([&] { return HasCommand("logaddress 127.0.0.1 27500"); }));

  const std::string path = dir.Path() + "/rcon_log.txt";
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), std::string("Orvane - RCon Log file\n") + events[0]->line + "\n" + "log L 12/14/2026 - 20:00:00: " + kill + "\n" +
                            "log L 12/14/2026 - 20:00:00: " + GeneratedToken(0, "CT") + " say \"hi\"\n");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(RconLogTest, ForeignSenderGivesOneWarningEventPerTenSeconds) {
  Log().OnStartStopLog();
  ASSERT_TRUE(Log().Running());
  ASSERT_TRUE(Pump([&] { return Events() == 1; }));  // the answer to "logaddress"
  const std::string line = std::string("\xFF\xFF\xFF\xFF", 4) + "log L 12/14/2026 - 20:00:00: foreign\n";
  for (int i = 0; i < 3; ++i) server->SendRaw(line, LogEndpoint(), true);
  Settle();
  ASSERT_EQ(Events(), 2u);
  EXPECT_NE(Log().Store().Events()[1]->line.find("unvalidated IP"), std::string::npos);
  clock.Advance(11'000);
  server->SendRaw(line, LogEndpoint(), true);
  Settle();
  EXPECT_EQ(Events(), 3u);
}

TEST_F(RconLogTest, ForwardedStreamAnswersTheHandshakeOnThePluginPort) {
  General().pelluxFlag = 1;
  General().pelluxWord = server->PelluxPort();
  server->commands.clear();
  Log().OnStartStopLog();
  ASSERT_TRUE(Pump([&] { return server->pelluxForwarding; }));
  EXPECT_FALSE(HasCommand("logaddress"));

  ASSERT_TRUE(server->SendPelluxRaw("[Pellux] EnableLog: k3y\n"));
  ASSERT_TRUE(server->SendPelluxRaw(std::string(CLogParser::kHeartbeat)));
  ASSERT_TRUE(Pump([&] { return server->pelluxReceived.size() == 2; }));
  EXPECT_EQ(server->pelluxReceived[0], std::string("\xFF\xFF\xFF\xFFPellux: Key k3y\0", 20));
  EXPECT_EQ(server->pelluxReceived[1], std::string("\xFF\xFF\xFF\xFFPellux: Heartbeat\0", 22));

  ASSERT_TRUE(server->SendPelluxLine(GeneratedToken(2, "CT") + " entered the game"));
  ASSERT_TRUE(Pump([&] { return Log().Store().LastKind() == LogKind::kEnterGame; }));

  server->commands.clear();
  Log().StopLog();
  Settle();
  EXPECT_FALSE(HasCommand("logaddress"));  // a forwarded stream has nothing to restore
}

TEST_F(RconLogTest, ResetClearsEventsBeforeThePlayerRows) {
  Log().ParseLogLine("L 12/14/2026 - 20:00:00: " + GeneratedToken(0, "CT") + " entered the game");
  ASSERT_EQ(Events(), 1u);
  General().Disconnect();
  EXPECT_EQ(Events(), 0u);
  EXPECT_EQ(session->PlayerTable().RowCount(), 0);
}

TEST_F(RconLogTest, SendBuildsTheCommandFromTheSayTarget) {
  server->commands.clear();
  Log().OnSend("hello", 1, "say", 0);
  Log().OnSend("there", 2, "psay Bob", 12);
  Log().OnSend("admin_kick Bob", 0, "", 0);
  Log().OnSend("\tsay \"x;y\"\r\n", 0, "", 0);  // the Console's rules: CR, LF and TAB go
  Log().OnSend("\r\n", 0, "", 0);                // nothing left: nothing sent
  ASSERT_TRUE(Pump([&] { return server->commands.size() >= 4; }));
  Settle();
  const auto n = server->commands.size();
  EXPECT_EQ(server->commands[n - 4], "say hello");
  EXPECT_EQ(server->commands[n - 3], "admin_command admin_psay 12 there") << "single blanks, as the Console";
  EXPECT_EQ(server->commands[n - 2], "admin_command admin_kick Bob");
  EXPECT_EQ(server->commands[n - 1], "say \"x;y\"");
}

// The reading end of a FIFO on a thread of its own. It opens the FIFO after
// `openAfterMs` (or at Open), then reads everything that comes, or with
// `reads` false only holds it open. A reader that had to open or read on its
// own after `rescueAfterMs` has freed a writer stuck in the FIFO: the test
// fails on Rescued() instead of hanging.
class FifoReader {
 public:
  FifoReader(std::string path, int openAfterMs, bool reads = true, int rescueAfterMs = 20000)
      : m_path(std::move(path)), m_reads(reads) {
    m_thread = std::thread([this, openAfterMs, rescueAfterMs] { Run(openAfterMs, rescueAfterMs); });
  }
  ~FifoReader() { Leave(); }
  void Open() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_openNow = true;
    m_cv.notify_all();
  }
  // Closes the reading end (after taking what is in the pipe).
  void Leave() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_leave = true;
      m_cv.notify_all();
    }
    if (m_thread.joinable()) m_thread.join();
  }
  bool IsOpen() const { return m_open; }
  bool Rescued() const { return m_rescued; }
  std::string Text() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_text;
  }
  bool WaitFor(const std::string& part, int ms = 3000) {
    for (int waited = 0; waited < ms; waited += 10) {
      if (Text().find(part) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  void Run(int openAfterMs, int rescueAfterMs) {
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      if (!m_cv.wait_for(lock, std::chrono::milliseconds(openAfterMs), [&] { return m_openNow || m_leave; }))
        m_rescued = openAfterMs >= rescueAfterMs;
      if (m_leave) return;
    }
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    m_open = true;
    const auto rescueAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(rescueAfterMs);
    for (;;) {
      bool leave;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        leave = m_leave;
      }
      const bool rescue = !m_reads && std::chrono::steady_clock::now() > rescueAt;
      if (rescue) m_rescued = true;
      if (m_reads || rescue || leave) {
        char buf[65536];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0) {
          std::lock_guard<std::mutex> lock(m_mutex);
          m_text.append(buf, static_cast<size_t>(n));
        }
      }
      if (leave) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_open = false;
    ::close(fd);
  }

  std::string m_path;
  bool m_reads;
  std::thread m_thread;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_openNow = false, m_leave = false;
  std::atomic<bool> m_open{false}, m_rescued{false};
  std::string m_text;
};

class RconLogFifoTest : public RconLogTest {
 protected:
  void SetUp() override {
    RconLogTest::SetUp();
    settings->m_rcon_limitLines = 0;
    settings->m_rcon_savelogs = 1;
    settings->m_rcon_savelogsFilename = fifo;
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  }
  // Sends `count` lines of about 100 bytes and waits until the log has taken
  // them (a few at a time: the socket's buffer holds some 80 datagrams).
  bool SendLines(int count, const std::string& tag) {
    constexpr int kBatch = 40;
    for (int i = 0; i < count; i += kBatch) {
      const size_t want = Events() + static_cast<size_t>(std::min(kBatch, count - i));
      for (int j = i; j < count && j < i + kBatch; ++j)
        if (!server->SendLogLine(GeneratedToken(0, "CT") + " say \"" + tag + " " + std::to_string(j) + " " +
                                 std::string(40, 'x') + "\""))
          return false;
      if (!Pump([&] { return Events() == want; })) return false;
    }
    return true;
  }
  bool StartOnce() {
    Log().OnStartStopLog();
    return Log().Running() && Pump([&] { return Events() == 1; });  // the answer to "logaddress"
  }
  bool RefusedWithTheMessage() {
    return !Log().Running() && Log().LogSocket() == nullptr && prompt.shown.size() == 1 &&
           prompt.shown[0].text == "Can't open RCon log file!";
  }
  const std::string fifo = dir.Path() + "/rcon_fifo.log";
};

// Nobody reads the FIFO: "Start log" gives the message at once and leaves no
// log socket (the late reader frees a start that hung in the open).
TEST_F(RconLogFifoTest, WithoutAReaderStartLogRefusesAtOnce) {
  FifoReader late(fifo, 2000, true, 2000);
  Log().OnStartStopLog();
  EXPECT_FALSE(late.Rescued()) << "the start hung in the open";
  EXPECT_TRUE(RefusedWithTheMessage());
}

// A device is no log file: refused the same way (nothing is written to it).
TEST_F(RconLogFifoTest, ADeviceIsRefused) {
  settings->m_rcon_savelogsFilename = "/dev/null";
  Log().OnStartStopLog();
  EXPECT_TRUE(RefusedWithTheMessage());
}

// A reader gets the header and the lines; when it leaves, the stream goes on
// (its lines are not saved) and a reader that comes back gets the new lines.
TEST_F(RconLogFifoTest, AReaderThatLeavesAndComesBack) {
  auto reader = std::make_unique<FifoReader>(fifo, 0);
  ASSERT_TRUE(Pump([&] { return reader->IsOpen(); }));
  ASSERT_TRUE(StartOnce());
  ASSERT_TRUE(SendLines(3, "first"));
  EXPECT_TRUE(reader->WaitFor("Orvane - RCon Log file\n"));
  EXPECT_TRUE(reader->WaitFor("first 2 "));
  reader.reset();  // leaves mid-stream

  FifoReader back(fifo, 20000);  // opens itself only to free a stuck writer
  ASSERT_TRUE(SendLines(3, "away"));
  EXPECT_FALSE(back.Rescued()) << "a line hung in the open";
  back.Open();
  ASSERT_TRUE(Pump([&] { return back.IsOpen(); }));
  ASSERT_TRUE(SendLines(3, "again"));
  EXPECT_TRUE(back.WaitFor("again 2 "));
  EXPECT_EQ(back.Text().find("away"), std::string::npos);
  EXPECT_TRUE(Log().Running());
}

// A reader that keeps the FIFO open and never reads: the pipe fills up, the
// lines beyond are dropped, and the log keeps taking 1 MB of lines.
TEST_F(RconLogFifoTest, AReaderThatNeverReadsHoldsNothingUp) {
  FifoReader holder(fifo, 0, false, 20000);
  ASSERT_TRUE(Pump([&] { return holder.IsOpen(); }));
  ASSERT_TRUE(StartOnce());
  ASSERT_TRUE(SendLines(10000, "full"));  // about 1 MB
  EXPECT_FALSE(holder.Rescued()) << "a write hung on the full pipe";
  EXPECT_TRUE(Log().Running());
}

// A file system that takes `wholeWrites` lines, then `partial` bytes of the
// next, then nothing until `freed`. `intruder` is what another writer
// appends right behind the cut line.
struct ShortWriter {
  int wholeWrites = 0;
  size_t partial = 0;
  bool freed = false;
  std::string intruder, path;
  CRconLogFile::WriteFn Fn() {
    return [this](int fd, const void* data, size_t size) { return Write(fd, data, size); };
  }
  ssize_t Write(int fd, const void* data, size_t size) {
    if (freed || wholeWrites > 0) {
      --wholeWrites;
      return ::write(fd, data, size);
    }
    if (partial == 0) {
      errno = ENOSPC;
      return -1;
    }
    const ssize_t n = ::write(fd, data, std::min(size, partial));
    partial = 0;
    if (!intruder.empty()) {
      const int other = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
      if (other >= 0) {
        EXPECT_EQ(::write(other, intruder.data(), intruder.size()), static_cast<ssize_t>(intruder.size()));
        ::close(other);
      }
    }
    return n;
  }
};

std::string Line(int i) { return "log L 12/14/2026 - 20:00:0" + std::to_string(i) + ": line " + std::to_string(i); }

// Six lines; the third is cut short, the fourth refused, then space comes
// back. A cut line is cut away again, so the next line never glues to it;
// where it must stay (another writer appended behind it, a FIFO), the next
// line starts on a line of its own.
TEST(RconLogFile, ACutLineNeverGluesToTheNextOne) {
  TempDir dir;
  const std::string cut = Line(3).substr(0, 10);
  const struct {
    const char* what;
    bool fifo;
    const char* intruder;
    std::string expected;
  } rows[] = {
      {"file", false, "", Line(1) + "\n" + Line(2) + "\n" + Line(5) + "\n" + Line(6) + "\n"},
      {"another writer behind the cut", false, "other\n",
       Line(1) + "\n" + Line(2) + "\n" + cut + "other\n\n" + Line(5) + "\n" + Line(6) + "\n"},
      {"fifo", true, "", Line(1) + "\n" + Line(2) + "\n" + cut + "\n" + Line(5) + "\n" + Line(6) + "\n"},
  };
  int n = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const std::string path = dir.Path() + "/saved" + std::to_string(n++) + ".log";
    std::unique_ptr<FifoReader> reader;
    if (r.fifo) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      reader = std::make_unique<FifoReader>(path, 0);
      for (int i = 0; i < 300 && !reader->IsOpen(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ASSERT_TRUE(reader->IsOpen());
    }
    ShortWriter disk;
    disk.wholeWrites = 2;
    disk.partial = cut.size();
    disk.intruder = r.intruder;
    disk.path = path;
    CRconLogFile file(disk.Fn());
    std::string results;
    for (int i = 1; i <= 6; ++i) {
      if (i == 5) disk.freed = true;
      const bool ok = file.Append(path, Line(i));
      results += ok ? '1' : '0';
      EXPECT_EQ(file.LastError().empty(), ok) << i;
    }
    EXPECT_EQ(results, "110011");
    if (r.fifo) {
      EXPECT_TRUE(reader->WaitFor(Line(6) + "\n"));
      reader->Leave();
      EXPECT_EQ(reader->Text(), r.expected);
    } else {
      std::ifstream in(path);
      std::stringstream text;
      text << in.rdbuf();
      EXPECT_EQ(text.str(), r.expected);
    }
  }
}

// The kernel's own short write: the process's file-size limit stops a line
// in the middle (in a child, so the limit binds nothing else).
TEST(RconLogFile, TheFileSizeLimitCutsNoLineInHalf) {
  TempDir dir;
  const std::string path = dir.Path() + "/limited.log";
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const size_t limit = Line(1).size() + Line(2).size() + 2 + 10;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim {};
    ::getrlimit(RLIMIT_FSIZE, &lim);
    const rlim_t was = lim.rlim_cur;
    lim.rlim_cur = limit;
    if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(2);
    CRconLogFile file;
    std::string out;
    for (int i = 1; i <= 6; ++i) {
      if (i == 5) {
        lim.rlim_cur = was;
        if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(3);
      }
      out += file.Append(path, Line(i)) ? '1' : '0';
      if (i == 3) out += "|" + file.LastError() + "|";
    }
    const bool sent = ::write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
    ::_exit(sent ? 0 : 4);
  }
  ::close(fds[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(out, std::string("110|") + std::strerror(EFBIG) + "|011");
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), Line(1) + "\n" + Line(2) + "\n" + Line(5) + "\n" + Line(6) + "\n");
}

// The stream goes on while the disk is full: the lists get every line, the
// status changes once for each run of lost lines (when it starts, and when
// saving resumes, with the count), and the file holds only whole received
// lines, again from the first line after space came back.
struct StatusView : RconLogView {
  void InsertEvent(LogEvent&) override {}
  void RefillLists() override {}
  void RemoveEventRows(const LogEvent&, uint32_t) override {}
  void RemoveAllRows() override {}
  void ShowSaveStatus(const std::string& text) override { statuses.push_back(text); }
  std::vector<std::string> statuses;
};

TEST_F(RconLogTest, AFullDiskStopsSavingOnceAndSavingPicksUpAgain) {
  settings->m_rcon_savelogs = 1;
  settings->m_rcon_savelogsFilename = "\\rcon_log.txt";
  StatusView view;
  Log().SetView(&view);
  ShortWriter disk;
  disk.wholeWrites = 4;  // the header, the answer to "logaddress", two lines
  disk.partial = 12;
  Log().SavedLog().SetWriter(disk.Fn());
  Log().OnStartStopLog();
  ASSERT_TRUE(Log().Running());
  ASSERT_TRUE(Pump([&] { return Events() == 1; }));
  size_t sent = 0;
  auto say = [](size_t i) { return GeneratedToken(0, "CT") + " say \"line " + std::to_string(i) + "\""; };
  auto send = [&](size_t lines) {
    for (size_t i = 0; i < lines; ++i) ASSERT_TRUE(server->SendLogLine(say(++sent)));
    ASSERT_TRUE(Pump([&] { return Events() == 1 + sent; }));
  };
  const std::string stopped = "Saving the log stopped: only part of a line could be written";
  send(4);  // 3 and 4 are lost
  EXPECT_EQ(view.statuses, std::vector<std::string>{stopped});
  disk.freed = true;
  send(2);
  EXPECT_EQ(view.statuses, (std::vector<std::string>{stopped, "Saving the log resumed: 2 lines were not saved."}));
  // The disk fills again: 7 is lost (nothing at all is written this time).
  disk.freed = false;
  disk.wholeWrites = 0;
  send(1);
  disk.freed = true;
  send(1);
  EXPECT_EQ(view.statuses, (std::vector<std::string>{stopped, "Saving the log resumed: 2 lines were not saved.",
                                                     "Saving the log stopped: " + std::string(std::strerror(ENOSPC)),
                                                     "Saving the log resumed: 1 line was not saved."}));
  EXPECT_EQ(Log().saveStatus, view.statuses.back());

  std::ifstream in(dir.Path() + "/rcon_log.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const auto& events = Log().Store().Events();
  std::vector<std::string> expected{"Orvane - RCon Log file", events[0]->line};
  for (size_t i : {1, 2, 5, 6, 8}) expected.push_back("log L 12/14/2026 - 20:00:00: " + say(i));
  EXPECT_EQ(lines, expected);

  // The next stream starts with a clean status.
  Log().OnStartStopLog();
  Log().OnStartStopLog();
  ASSERT_TRUE(Log().Running());
  EXPECT_EQ(view.statuses.back(), "");
  EXPECT_EQ(Log().saveStatus, "");
  Log().SetView(nullptr);
}

struct RecordingGuardSounds : GuardSoundPlayer {
  std::vector<std::string> played;
  void PlaySound(std::string_view name) override { played.emplace_back(name); }
};
// A bot in place: it keeps getting every event while the guard checks chat.
struct RecordingRelay : LogRelayHook {
  std::vector<LogEventKind> relayed;
  std::vector<std::string> chats;
  void RelayEvent(const LogEvent& e) override { relayed.push_back(e.kind); }
  void CheckServerGuard(const std::string& chat, PlayerRow*) override { chats.push_back(chat); }
};

TEST_F(RconLogTest, ChatLineOverTheLogMakesTheGuardAnswerOnTheServer) {
  settings->m_guardRules = ParseGuardRules(settings->m_rcon_messagesGuard);  // the four default rules
  settings->m_rcon_flags |= 1;
  RecordingGuardSounds sounds;
  RecordingRelay bot;
  Log().guardSounds = &sounds;
  Log().SetRelay(&bot);
  Log().OnStartStopLog();
  ASSERT_TRUE(Log().Running());
  ASSERT_TRUE(Pump([&] { return Events() == 1; }));
  server->commands.clear();

  ASSERT_TRUE(server->SendLogLine(GeneratedToken(0, "CT") + " say \"ADMIN here\""));
  ASSERT_TRUE(server->SendLogLine(GeneratedToken(1, "TERRORIST") + " say_team \"nothing to see\""));
  ASSERT_TRUE(Pump([&] { return !server->commands.empty(); }));
  Settle();
  EXPECT_EQ(server->commands, std::vector<std::string>{"say yes"});
  EXPECT_EQ(sounds.played, std::vector<std::string>{"Exclamation"});
  EXPECT_EQ(bot.chats, (std::vector<std::string>{"ADMIN here", "nothing to see"}));
  EXPECT_EQ(bot.relayed, (std::vector<LogEventKind>{LogKind::kChat, LogKind::kTeamChat}));

  // Switched off: the chat still reaches the bot, the guard stays quiet.
  settings->m_rcon_flags &= ~1;
  ASSERT_TRUE(server->SendLogLine(GeneratedToken(0, "CT") + " say \"admin again\""));
  ASSERT_TRUE(Pump([&] { return bot.chats.size() == 3; }));
  Settle();
  EXPECT_EQ(server->commands.size(), 1u);
  EXPECT_EQ(sounds.played.size(), 1u);
  Log().SetRelay(nullptr);
  Log().guardSounds = nullptr;
}
}  // namespace
