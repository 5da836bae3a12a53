// The Log page in the real window: the fake server's log reaches the five
// lists over loopback, the filters, Lock, Clear and the command line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QComboBox>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "controls/HistoryComboBox.h"
#include "controls/SortListCtrl.h"
#include "core/ServerManager.h"
#include "core/SettingsRecord.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/Clock.h"
#include "platform/ui/QtEventLoop.h"
#include "rcon/ui/ParseLogfilesDlg.h"
#include "rcon/ui/RconGeneralPage.h"
#include "rcon/ui/RconLogListPage.h"
#include "rcon/ui/RconLogPage.h"
#include "rcon/ui/RconSection.h"
#include "rcon/ui/RconSheet.h"
#include "support/FakeProcessSpawner.h"
#include "support/FakeRconServer.h"
#include "support/LogLineGenerator.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/ui/RconWindowHome.h"
#include "support/ui/WaitUntil.h"
#include "support/ui/WindowKeys.h"

namespace {

struct LogWindow : RconWindowHome {
  ProcessSpawner* processes = nullptr;  // null: the system's
  ServerRecord* record = nullptr;

  void Open(bool startLog = true) {
    OpenWindow([this](CMainDlg::Options& o) { o.processes = processes; });
    ServerRecord* r = ShowSectionAndAddServer();
    ASSERT_NE(r, nullptr);
    record = r;
    StartLogIn(r);
    ASSERT_TRUE(WaitConnected()) << Status().toStdString();
    if (startLog) StartLog();
  }
  void StartLog() {
    General().findChild<QLineEdit*>("rconLogTo")->setText("127.0.0.1");
    General().findChild<QLineEdit*>("rconLogPort")->setText("0");  // any free port
    General().findChild<QPushButton*>("rconStartLog")->click();
    ASSERT_TRUE(Log().Running());
    ASSERT_TRUE(WaitUntil([&] { return Log().Store().Size() == 1; }));  // the answer to "logaddress"
  }
  CRconLog& Log() { return dlg->Rcon()->Session().Log(); }
  CRconLogPage& Page() {
    Sheet().setCurrentIndex(CRconSheet::Log);
    return *dynamic_cast<CRconLogPage*>(Sheet().widget(CRconSheet::Log));
  }
  CSortListCtrl& List(LogListKind kind) { return *Page().ListPage(kind)->List(); }
  // Right-clicks the row in that column; returns the player menu's header.
  std::string MenuHeader(LogListKind kind, int row, int column) {
    CSortListCtrl& list = List(kind);
    std::string header;
    QTimer::singleShot(100, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        header = menu->actions().value(0)->text().toStdString();
        menu->close();
      }
    });
    const QPoint at(list.header()->sectionPosition(column) + 5, 5);
    list.OnRowRightClick(row, list.viewport()->mapToGlobal(at));
    return header;
  }
  // The menu key on the list (Qt places its menu at the current row), then
  // "Copy Line": the clipboard's text, "(no menu)" when none opened.
  std::string KeyboardMenuCopyLine(LogListKind kind) {
    CSortListCtrl& list = List(kind);
    QGuiApplication::clipboard()->setText("(no menu)");
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      for (QAction* action : menu->actions())
        if (action->text() == "Copy Line") menu->setActiveAction(action);
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(menu, &enter);
      menu->close();
    });
    poll.start(20);
    list.setFocus();
    const QPoint at = list.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent key(QContextMenuEvent::Keyboard, at, list.mapToGlobal(at));
    QApplication::sendEvent(&list, &key);
    return QGuiApplication::clipboard()->text().toStdString();
  }
  int Rows(LogListKind kind) { return List(kind).GetItemCount(); }
  std::vector<std::string> Column(LogListKind kind, int column) {
    std::vector<std::string> texts;
    for (int i = 0; i < Rows(kind); ++i) texts.push_back(List(kind).GetItemText(i, column));
    return texts;
  }
  void SendMap() {
    const auto lines = GenerateLogMap();
    for (const GeneratedLogLine& l : lines) {
      // The generator writes whole lines; the fake adds its own date part.
      const size_t colon = l.line.find(": ");
      ASSERT_TRUE(server.SendLogLine(l.line.substr(colon + 2)));
    }
    const size_t want = 1 + lines.size();
    ASSERT_TRUE(WaitUntil([&] { return Log().Store().Size() == want; })) << Log().Store().Size() << " of " << want;
  }
};

size_t CountKind(const CLogEventStore& store, std::initializer_list<LogEventKind> kinds) {
  size_t n = 0;
  for (const auto& e : store.Events())
    for (LogEventKind k : kinds) n += e->kind == k;
  return n;
}

}  // namespace

TEST(RconLogPage, TheFakesLogFillsAllFiveListsAndTheFiltersWork) {
  LogWindow w;
  w.Open();
  CRconLogPage& page = w.Page();
  EXPECT_TRUE(page.SendButton()->isEnabled()) << "the command line follows the running stream";
  EXPECT_EQ(page.LogSheet()->count(), 6);
  EXPECT_EQ(page.LogSheet()->tabText(5), "IRC Bot");
  w.SendMap();
  const CLogEventStore& store = w.Log().Store();
  // With its "All" box on, the All list shows every event.
  EXPECT_EQ(w.Rows(LogListKind::All), static_cast<int>(store.Size()));
  EXPECT_GT(w.Rows(LogListKind::Kills), 0);
  EXPECT_GT(w.Rows(LogListKind::Messages), 0);
  EXPECT_EQ(w.Rows(LogListKind::Vars), static_cast<int>(CountKind(store, {LogKind::kCvar})));
  EXPECT_EQ(w.Rows(LogListKind::Admin), static_cast<int>(CountKind(store, {LogKind::kAdmin})));
  EXPECT_GT(w.Rows(LogListKind::Vars), 0);
  EXPECT_GT(w.Rows(LogListKind::Admin), 0);
  // Arrival order, oldest first; the first row is the server's answer.
  EXPECT_EQ(w.List(LogListKind::All).GetItemData(0), store.Events()[0].get());

  // The player menu names the player of the clicked column.
  w.Page().LogSheet()->setCurrentIndex(CRconLogPage::Kills);
  const auto* kill = static_cast<LogEvent*>(w.List(LogListKind::Kills).GetItemData(0));
  ASSERT_TRUE(kill && kill->player1 && kill->player2);
  EXPECT_EQ(w.MenuHeader(LogListKind::Kills, 0, 1).rfind("<" + kill->player1->name + ">", 0), 0u);
  EXPECT_EQ(w.MenuHeader(LogListKind::Kills, 0, 2).rfind("<" + kill->player2->name + ">", 0), 0u);

  // Kills: by default kills and attacks are off, team kills and team attacks on.
  const size_t tks = CountKind(store, {LogKind::kTeamKill, LogKind::kTeamAttack});
  ASSERT_GT(tks, 0u);
  CRconLogListPage& kills = *page.ListPage(LogListKind::Kills);
  EXPECT_EQ(w.Rows(LogListKind::Kills),
            static_cast<int>(CountKind(store, {LogKind::kKill, LogKind::kTeamKill, LogKind::kAttack,
                                               LogKind::kTeamAttack})))
      << "\"All\" is on";
  kills.FilterBox(0)->click();  // All off: TKs and TAs only
  EXPECT_TRUE(kills.FilterBox(2)->isEnabled());
  EXPECT_EQ(w.Rows(LogListKind::Kills), static_cast<int>(tks));
  kills.FilterBox(5)->click();  // None: the kind boxes clear
  EXPECT_FALSE(kills.FilterBox(2)->isChecked());
  EXPECT_FALSE(kills.FilterBox(5)->isChecked());
  EXPECT_EQ(w.Rows(LogListKind::Kills), 0);

  // All list: "All" off and only "Kills": no team kills, no chat.
  CRconLogListPage& all = *page.ListPage(LogListKind::All);
  all.FilterBox(0)->click();
  for (int i = 2; i <= 6; ++i) all.FilterBox(i)->click();
  EXPECT_FALSE(all.FilterBox(7)->isChecked());
  EXPECT_EQ(w.Rows(LogListKind::All), static_cast<int>(CountKind(store, {LogKind::kKill})));
  for (int i = 0; i < w.Rows(LogListKind::All); ++i)
    EXPECT_EQ(static_cast<LogEvent*>(w.List(LogListKind::All).GetItemData(i))->kind, LogKind::kKill);
  all.FilterBox(0)->click();
  EXPECT_EQ(w.Rows(LogListKind::All), static_cast<int>(store.Size()));

  // Messages: a team chat row shows "(team)" and the speaker's team tag.
  const auto said = w.Column(LogListKind::Messages, 2);
  EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const std::string& s) { return s.rfind("(team)", 0) == 0; }));
  const auto speakers = w.Column(LogListKind::Messages, 1);
  EXPECT_TRUE(std::any_of(speakers.begin(), speakers.end(),
                          [](const std::string& s) { return s.rfind("(CT)", 0) == 0 || s.rfind("(T)", 0) == 0; }));

  // Lock: new rows arrive without scrolling; then Clear empties every list.
  page.LockBox()->click();
  ASSERT_TRUE(w.server.SendLogLine(GeneratedToken(0, "CT") + " say \"locked\""));
  ASSERT_TRUE(WaitUntil([&] { return w.Rows(LogListKind::Messages) == static_cast<int>(said.size()) + 1; }));
  page.ClearButton()->click();
  for (int i = 0; i < kLogListCount; ++i) EXPECT_EQ(w.Rows(static_cast<LogListKind>(i)), 0) << i;
  EXPECT_EQ(store.Size(), 0u);
  EXPECT_TRUE(w.prompt.shown.empty());
  EXPECT_TRUE(w.dlg->close());
}

// Each list refills by overwriting its rows in the store's order (a filter
// box, the end of a replay) and sorts again: the row the user clicked stays
// highlighted and is the row the menu key's menu acts on, or, when the
// list no longer shows its event (filtered out, recycled), no row is
// highlighted and the menu key opens no menu.
TEST(RconLogPage, ListsKeepThePickedEventWhenTheyRefill) {
  const std::string a = GeneratedToken(0, "CT"), b = GeneratedToken(1, "TERRORIST"), c = GeneratedToken(2, "CT");
  auto said = [](const std::string& who, const char* text) { return who + " say \"" + text + "\""; };
  auto cvar = [](const char* name) { return std::string("Server cvar \"") + name + "\" = \"1\""; };
  constexpr int kRefillAll = -1;  // what the end of a replay does
  constexpr int kRecycle = -2;    // one line more
  struct Case {
    const char* what;
    LogListKind list;
    std::vector<std::string> lines;  // sent in this order
    int limit;                       // "rcon_limitLines"; 0: none
    int sortColumn;                  // clicked once first; -1: arrival order
    size_t pick;                     // the line whose row is clicked
    int refill;                      // the filter box clicked, or kRefillAll
    bool kept;
  } cases[] = {
      // A full store puts a new event into the oldest one's place, so its
      // order is no longer the lists' order.
      {"Vars, after the store recycled", LogListKind::Vars,
       {cvar("mp_a"), cvar("mp_b"), cvar("mp_c"), cvar("mp_d")}, 3, -1, 2, kRefillAll, true},
      {"Admin, after the store recycled", LogListKind::Admin,
       {"[ADMIN] Kicked A", "[ADMIN] Kicked B", "[ADMIN] Kicked C", "[ADMIN] Kicked D"}, 3, -1, 2, kRefillAll, true},
      {"Messages by text, team say off", LogListKind::Messages,
       {said(a, "m0"), said(b, "m1"), said(c, "m2"), b + " say_team \"t0\""}, 0, 2, 0, 2, true},
      {"Messages: the picked team say off", LogListKind::Messages,
       {said(a, "m0"), said(b, "m1"), b + " say_team \"t0\"", said(c, "m2")}, 0, 2, 2, 2, false},
      {"Kills by killer, plain kills off", LogListKind::Kills,
       {b + " killed " + c + " with \"ak47\"", c + " killed " + a + " with \"usp\"", a + " killed " + c + " with \"usp\""},
       0, 1, 1, 0, true},
      {"Kills: the picked kill off", LogListKind::Kills,
       {a + " killed " + c + " with \"usp\"", c + " killed " + b + " with \"usp\"", b + " killed " + a + " with \"ak47\""},
       0, 1, 1, 0, false},
      {"All by message, other events off", LogListKind::All,
       {said(c, "s0"), cvar("mp_a"), said(a, "s1"), said(b, "s2")}, 0, 1, 2, 0, true},
      {"All: the picked event off", LogListKind::All,
       {said(c, "s0"), said(a, "s1"), cvar("mp_a"), said(b, "s2")}, 0, 1, 2, 0, false},
      // Not a refill: a new event takes the place of the picked one.
      {"Messages: the picked event recycled", LogListKind::Messages,
       {said(a, "m0"), said(b, "m1"), said(c, "m2")}, 3, -1, 0, kRecycle, false},
  };
  LogWindow w;
  w.Open();
  CRconLogPage& page = w.Page();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    page.ClearButton()->click();
    w.dlg->Settings()->m_rcon_limitLines = k.limit;
    page.LogSheet()->setCurrentIndex(static_cast<int>(k.list));
    CRconLogListPage& listPage = *page.ListPage(k.list);
    CSortListCtrl& list = *listPage.List();
    list.SortByColumn(0, false);  // each case starts in arrival order
    const uint32_t firstId = w.Log().Store().NextId();
    for (const std::string& line : k.lines) ASSERT_TRUE(w.server.SendLogLine(line));
    ASSERT_TRUE(WaitUntil([&] { return w.Log().Store().NextId() == firstId + k.lines.size(); }));
    const LogEvent* picked = nullptr;
    for (const auto& e : w.Log().Store().Events())
      if (e->id == firstId + k.pick) picked = e.get();
    ASSERT_NE(picked, nullptr);
    const std::string pickedLine = picked->line;
    if (k.sortColumn >= 0) list.OnColumnClick(k.sortColumn);
    const int row = list.FindItemByData(picked);
    ASSERT_GE(row, 0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                      list.visualRect(list.model()->index(row, 1)).center());
    ASSERT_EQ(list.GetSelectedRows(), std::vector<int>{row});

    if (k.refill == kRefillAll) {
      w.Log().RefillLogLists();
    } else if (k.refill == kRecycle) {
      ASSERT_TRUE(w.server.SendLogLine(said(a, "one more")));
      ASSERT_TRUE(WaitUntil([&] { return w.Log().Store().NextId() == firstId + k.lines.size() + 1; }));
    } else {
      listPage.FilterBox(k.refill)->click();
    }
    const std::vector<int> highlighted = list.GetSelectedRows();
    if (k.kept) {
      ASSERT_EQ(highlighted.size(), 1u);
      EXPECT_EQ(list.GetItemData(highlighted[0]), picked);
      EXPECT_EQ(list.GetSelectionMark(), highlighted[0]);
    } else {
      EXPECT_TRUE(highlighted.empty());
      EXPECT_EQ(list.GetSelectionMark(), -1);
    }
    EXPECT_EQ(w.KeyboardMenuCopyLine(k.list), k.kept ? pickedLine : "(no menu)");
    if (k.refill >= 0) listPage.FilterBox(k.refill)->click();  // back to the defaults
  }
  w.dlg->Settings()->m_rcon_limitLines = 0;
  EXPECT_TRUE(w.prompt.shown.empty());
  EXPECT_TRUE(w.dlg->close());
}

TEST(RconLogPage, RecycledEventsLeaveTheListsAndTheCommandLineSends) {
  LogWindow w;
  w.Open();
  w.dlg->Settings()->m_rcon_limitLines = 5;
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(w.server.SendLogLine(GeneratedToken(i % 2, "CT") + " say \"n" + std::to_string(i) + "\""));
  ASSERT_TRUE(WaitUntil([&] {
    const auto said = w.Column(LogListKind::Messages, 2);
    return !said.empty() && said.back() == "n11";
  }));
  EXPECT_EQ(w.Rows(LogListKind::All), 5);
  EXPECT_EQ(w.Column(LogListKind::Messages, 2), (std::vector<std::string>{"n7", "n8", "n9", "n10", "n11"}));

  CRconLogPage& page = w.Page();
  EXPECT_EQ(page.SayTargetBox()->currentIndex(), 1);
  page.CommandCombo()->setEditText("hello");
  page.SendButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return !w.server.commands.empty() && w.server.commands.back() == "say hello"; }));
  EXPECT_EQ(w.dlg->Settings()->m_rcon_logcmds[0], "hello");
  // Typed into the window: "he" completes from the history, Return sends once.
  CHistoryComboBox* command = page.CommandCombo();
  command->lineEdit()->clear();
  ASSERT_TRUE(windowkeys::Focus(command));
  windowkeys::Type(command, "he");
  EXPECT_EQ(command->lineEdit()->text(), "hello");
  windowkeys::Key(command, Qt::Key_End);
  windowkeys::Type(command, " all");
  const size_t before = w.server.commands.size();
  windowkeys::Key(command, Qt::Key_Return);
  ASSERT_TRUE(WaitUntil([&] { return w.server.commands.back() == "say hello all"; }));
  WaitUntil([] { return false; }, 200);  // a second copy would have arrived by now
  EXPECT_EQ(w.server.commands.size(), before + 1);
  EXPECT_TRUE(w.prompt.shown.empty()) << "no game start";

  // Stopping the stream disables the command line.
  w.General().findChild<QPushButton*>("rconStartLog")->click();
  EXPECT_FALSE(w.Log().Running());
  EXPECT_FALSE(page.SendButton()->isEnabled());
  EXPECT_TRUE(w.dlg->close());
}

TEST(RconLogPage, ReplayedLogShowsInTheListsOnlyWhenTheReplayEnds) {
  LogWindow w;
  w.Open(false);
  const auto lines = GenerateLogMap();
  const std::string path = w.home.File("replay.log");
  {
    std::ofstream out(path);
    for (const GeneratedLogLine& l : lines) out << l.line << "\n";
  }
  w.Page();  // shown while the replay runs
  ScriptedFileChooser files;
  files.paths.push_back(path);
  CParseLogfilesDlg dialog(w.Log(), &files, w.dlg.get());
  dialog.show();
  dialog.OnAddFiles();
  ASSERT_EQ(dialog.FileList()->topLevelItemCount(), 1);
  // The end of the replay reports in a box: close it when it comes.
  QTimer closer;
  bool boxSeen = false;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (QWidget* box = QApplication::activeModalWidget(); box && box != &dialog) {
      boxSeen = true;
      box->close();
    }
  });
  closer.start(20);
  bool listsChangedWhileRunning = false;
  dialog.OnStartStop();
  ASSERT_TRUE(WaitUntil([&] {
    if (dialog.Running() && w.Rows(LogListKind::All) != 0) listsChangedWhileRunning = true;
    return !dialog.Running() && boxSeen;
  }, 10000));
  EXPECT_FALSE(listsChangedWhileRunning);
  EXPECT_EQ(w.Log().Store().Size(), lines.size());
  EXPECT_EQ(w.Rows(LogListKind::All), static_cast<int>(lines.size()));
  EXPECT_GT(w.Rows(LogListKind::Kills), 0);
  EXPECT_GT(w.Rows(LogListKind::Messages), 0);
  EXPECT_GT(w.Rows(LogListKind::Vars), 0);
  EXPECT_GT(w.Rows(LogListKind::Admin), 0);
  EXPECT_EQ(w.dlg->Settings()->m_logReplayRunning, 0);
  dialog.close();
  EXPECT_TRUE(w.dlg->close());
}

// A second run names its own file from the moment its reader begins it,
// in the dialog and in the bot's relay, even while the file has given no
// line yet (8 GB without a line feed).
TEST(RconLogPage, ASecondReplayNamesItsOwnFileBeforeItsFirstLine) {
  struct BotMessages final : LogRelayHook {
    void RelayBotMessage(const std::string& text, int) override { messages.push_back(text); }
    std::vector<std::string> messages;
  } bot;
  LogWindow w;
  w.Open(false);
  w.Log().SetRelay(&bot);
  const std::string first = w.home.File("first.log"), second = w.home.File("second.log");
  std::ofstream(first) << GenerateLogMap().front().line << "\n";
  std::ofstream(second).close();
  std::filesystem::resize_file(second, 8ull << 30);  // sparse: no disk taken
  ScriptedFileChooser files;
  files.paths = {first, second};
  CParseLogfilesDlg dialog(w.Log(), &files, w.dlg.get());
  dialog.show();
  QTimer closer;  // the result boxes
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (QWidget* box = QApplication::activeModalWidget(); box && box != &dialog) box->close();
  });
  closer.start(20);
  QLabel* label = nullptr;
  for (QLabel* l : dialog.findChildren<QLabel*>())
    if (l->text() == "Parsing file:") label = l;
  ASSERT_NE(label, nullptr);

  dialog.OnAddFiles();
  dialog.OnStartStop();
  ASSERT_TRUE(WaitUntil([&] { return !dialog.Running(); }, 5000));
  EXPECT_EQ(label->text().toStdString(), "Parsing logfile " + first);

  dialog.OnAddFiles();
  dialog.OnStartStop();
  EXPECT_TRUE(WaitUntil([&] { return label->text().toStdString() == "Parsing logfile " + second; }, 3000))
      << label->text().toStdString();
  EXPECT_TRUE(dialog.Running()) << "still in the line of the second file";
  EXPECT_EQ(bot.messages, (std::vector<std::string>{"Parsing logfile first.log", "Finished parsing logfile",
                                                    "Parsing logfile second.log"}));
  dialog.OnStartStop();  // Stop
  ASSERT_TRUE(WaitUntil([&] { return !dialog.Running(); }, 5000));
  w.Log().SetRelay(nullptr);
  dialog.close();
  EXPECT_TRUE(w.dlg->close());
}

TEST(RconLogPage, JoiningAGameStopsTheLogStream) {
  LogWindow w;
  FakeProcessSpawner procs;
  w.processes = &procs;
  w.Open();
  CSettingsRecord& s = *w.dlg->Settings();
  const std::string gameDir = w.home.dir.Path() + "/hl";
  std::filesystem::create_directories(gameDir + "/cstrike");
  std::ofstream(gameDir + "/cstrike/config.cfg") << "";
  s.m_view_game_options = 0;
  s.m_modLaunch[0] = {"", gameDir + "/hl_linux", "cstrike"};
  s.m_modLaunchCount = 1;
  w.record->info.gameDir = "cstrike";
  w.record->info.hostName = "Loopback";
  w.record->joinPassword = "pw";
  w.record->maxPlayers = 8;
  w.record->anticheatFlags = 0;
  procs.Add(4242, gameDir + "/hl_linux");
  ASSERT_TRUE(w.Log().Running());
  w.dlg->RunCommand(Cmd::StartGame);
  ASSERT_EQ(procs.spawns.size(), 1u);
  EXPECT_FALSE(w.Log().Running()) << "\"StopLogsOnConnect\" is on by default";
  procs.processes.clear();
  ASSERT_TRUE(WaitUntil([&] { return w.dlg->Manager()->GetState() == Ready; }, 4000));
  EXPECT_TRUE(w.dlg->close());
}

// A full disk while the log streams: the lines still reach the lists, the
// page's status says that saving stopped, then that it resumed and how many
// lines were lost, and a new stream starts without it.
TEST(RconLogPage, ASaveThatFailsSaysSoInTheStatus) {
  LogWindow w;
  w.Open(false);
  CSettingsRecord& s = *w.dlg->Settings();
  s.m_rcon_savelogs = 1;
  s.m_rcon_savelogsFilename = "\\rcon_log.txt";
  int wholeWrites = 2;  // the header and the answer to "logaddress"
  w.Log().SavedLog().SetWriter([&wholeWrites](int fd, const void* data, size_t size) -> ssize_t {
    if (wholeWrites-- > 0) return ::write(fd, data, size);
    errno = ENOSPC;
    return -1;
  });
  ASSERT_NO_FATAL_FAILURE(w.StartLog());
  QLabel* status = w.Page().SaveStatus();
  EXPECT_TRUE(status->isHidden());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.server.SendLogLine(GeneratedToken(0, "CT") + " say \"n" + std::to_string(i) + "\""));
  ASSERT_TRUE(WaitUntil([&] { return w.Rows(LogListKind::Messages) == 3; }));
  EXPECT_FALSE(status->isHidden());
  EXPECT_EQ(status->text().toStdString(), std::string("Saving the log stopped: ") + std::strerror(ENOSPC));
  EXPECT_GE(status->width(), status->fontMetrics().horizontalAdvance(status->text()));

  wholeWrites = 1000;
  ASSERT_TRUE(w.server.SendLogLine(GeneratedToken(0, "CT") + " say \"n3\""));
  ASSERT_TRUE(WaitUntil([&] { return w.Rows(LogListKind::Messages) == 4; }));
  EXPECT_EQ(status->text().toStdString(), "Saving the log resumed: 3 lines were not saved.");
  EXPECT_GE(status->width(), status->fontMetrics().horizontalAdvance(status->text()));
  w.General().findChild<QPushButton*>("rconStartLog")->click();
  ASSERT_FALSE(w.Log().Running());
  EXPECT_FALSE(status->isHidden()) << "stays until the next stream";
  ASSERT_NO_FATAL_FAILURE(w.StartLog());
  EXPECT_TRUE(status->isHidden());
  EXPECT_TRUE(w.dlg->close());
}

// At the window's default size, in the main window and in the rcon-only view,
// every filter box of the log lists stands whole inside its page and none
// covers another (eight in one column did not fit: "Other" was cut).
TEST(RconLogPage, FilterBoxesStandWholeAtTheDefaultSize) {
  RconWindowHome w;
  w.OpenWindow();
  w.dlg->RunCommand(32834);  // View rcon section
  for (const char* view : {"main window", "rcon only"}) {
    if (std::string(view) == "rcon only") w.dlg->RunCommand(32833);
    w.Sheet().setCurrentIndex(CRconSheet::Log);
    auto* page = dynamic_cast<CRconLogPage*>(w.Sheet().widget(CRconSheet::Log));
    ASSERT_NE(page, nullptr);
    for (int k = 0; k < kLogListCount; ++k) {
      CRconLogListPage* list = page->ListPage(static_cast<LogListKind>(k));
      page->findChild<QTabWidget*>("logSheet")->setCurrentWidget(list);
      QApplication::processEvents();
      std::vector<QRect> placed;
      for (int i = 0; QCheckBox* box = list->FilterBox(i); ++i) {
        if (!box->isVisible()) continue;
        const QRect r = box->geometry();
        const std::string what = std::string(view) + ", list " + std::to_string(k) + ": " + box->text().toStdString();
        EXPECT_TRUE(list->rect().contains(r)) << what;
        EXPECT_GE(r.height(), box->sizeHint().height()) << what;
        EXPECT_GE(r.width(), box->sizeHint().width()) << what;
        for (const QRect& other : placed) EXPECT_FALSE(r.intersects(other)) << what;
        placed.push_back(r);
      }
    }
  }
  EXPECT_TRUE(w.dlg->close());
}
