#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "controls/SortHeaderCtrl.h"
#include "core/IpCountryTree.h"
#include "core/ServerListFile.h"
#include "core/ServerListView.h"
#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "core/ui/FindServerDlg.h"
#include "core/ui/PingProgressDlg.h"
#include "core/ui/ServerListWidget.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/DatagramSocket.h"
#include "platform/ui/QtEventLoop.h"
#include "support/FakeGameServer.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"

namespace {

const uint32_t kLoopback = PackIPv4(127, 0, 0, 1);
constexpr int kViewName = 3, kViewMap = 4, kViewPing = 8, kViewAddress = 10;

// The program's set-up in small: the manager with the real progress dialog
// and the list widget as its view, and a QTimer as the main tick.
struct Browser {
  TempDir dir;
  QtEventLoop loop;
  SystemClock clock;
  ScriptedPrompt prompt;
  CServerTable table;
  CIpCountryTree countries;
  std::unique_ptr<CSettingsRecord> settings;
  std::unique_ptr<CServerListView> logic;
  std::unique_ptr<CServerListWidget> list;
  std::unique_ptr<CPingProgressDlg> dialog;
  std::unique_ptr<CServerManager> manager;
  std::vector<std::unique_ptr<FakeGameServer>> servers;
  QTimer tick;
  std::function<void()> onTick;

  Browser() {
    setenv("ORV_HOME", dir.Path().c_str(), 1);
    settings = std::make_unique<CSettingsRecord>();
    settings->m_PortAnz = 5;
    settings->m_AutoPing = 0;
    settings->m_TimeoutAll = 400;
    logic = std::make_unique<CServerListView>(*settings, countries);
    logic->ReadFilterControls({});  // every filter off
    list = std::make_unique<CServerListWidget>(*logic);
    dialog = std::make_unique<CPingProgressDlg>();
    manager = std::make_unique<CServerManager>(
        CServerManager::Services{loop, clock, prompt, *list, *dialog, table, kLoopback, {}}, *settings);
    list->Attach(manager.get());
    list->Setup(*settings);
    tick.setInterval(20);
    QObject::connect(&tick, &QTimer::timeout, [this] {
      if (onTick) onTick();
      if (auto s = manager->GetState(); s == PingingAll || s == WaitingPingEnd || s == PingingShown)
        manager->PingServers(false, std::nullopt);
    });
    tick.start();
  }
  ~Browser() {
    tick.stop();
    manager.reset();
    list.reset();
    unsetenv("ORV_HOME");
  }
  FakeGameServer& AddFake(const std::string& name, const std::string& map) {
    servers.push_back(std::make_unique<FakeGameServer>(loop));
    servers.back()->info.hostName = name;
    servers.back()->info.map = map;
    manager->AddServer("127.0.0.1", servers.back()->Port(), kLoopback, true);
    return *servers.back();
  }
  // A port nobody answers on.
  uint16_t AddSilent() {
    DatagramSocket s;
    s.Open(0, kLoopback);
    const uint16_t port = s.LocalPort();
    manager->AddServer("127.0.0.1", port, kLoopback, true);
    return port;
  }
  void WaitUntil(const std::function<bool()>& done, int maxMs = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < maxMs) QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  std::vector<std::string> Column(int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < list->GetItemCount(); ++row) texts.push_back(list->GetItemText(row, column));
    return texts;
  }
  // Rows of the widget are the manager's rows, in the same order.
  void ExpectRowsInStep() {
    ASSERT_EQ(list->GetItemCount(), manager->ShownRows());
    for (int row = 0; row < manager->ShownRows(); ++row)
      EXPECT_EQ(list->GetItemData(row), manager->Rows()[row]) << row;
  }
};

TEST(ServerListWidget, PingPassRunsThroughTheProgressDialogAndFillsTheList) {
  Browser b;
  b.AddFake("Charlie", "de_dust2");
  // A loopback answer can come back within the same millisecond, and a ping of
  // 0 shows as an empty cell: alpha's answers are held back a little.
  FakeGameServer& alpha = b.AddFake("alpha", "cs_italy");
  alpha.behaviour.hold = true;
  b.AddFake("Bravo", "de_aztec");
  b.AddSilent();
  ASSERT_EQ(b.list->GetItemCount(), 4) << "added rows show at once";
  b.manager->Rows()[3]->alias = "Delta (alias)";
  // Answers come through this thread's own loop: on a loaded machine a short
  // time-out would count a live server as silent.
  b.settings->m_TimeoutAll = 2500;

  bool sawDialog = false;
  QString countText;
  bool releaseAsked = false;
  b.onTick = [&] {
    if (alpha.HeldCount() > 0 && !releaseAsked) {
      releaseAsked = true;
      QTimer::singleShot(30, [&] {
        alpha.behaviour.hold = false;
        alpha.Release();
      });
    }
    if (!b.dialog->isVisible()) return;
    sawDialog = true;
    countText = b.dialog->CountLabel()->text();
    EXPECT_EQ(b.dialog->Progress()->maximum(), 4);
  };
  // Bounded: whatever happens, the dialog goes after 10 s.
  QTimer::singleShot(10000, b.dialog.get(), [&] { b.dialog->reject(); });
  EXPECT_EQ(b.manager->PingServers(false, std::nullopt), Ready);
  EXPECT_TRUE(sawDialog);
  EXPECT_EQ(countText, "4") << "slider 5: four query sockets";
  EXPECT_FALSE(b.dialog->isVisible()) << "the pass ended and closed the dialog";
  EXPECT_EQ(b.manager->PingsDone(), 4);
  EXPECT_EQ(b.manager->Timeouts(), 1);

  // Stored sort column 3 is "Name/IP", not ascending: names A to Z without
  // case; the silent server is named by its alias.
  b.ExpectRowsInStep();
  EXPECT_EQ(b.Column(kViewName), (std::vector<std::string>{"alpha", "Bravo", "Charlie", "Delta (alias)"}));
  EXPECT_EQ(b.Column(kViewMap)[0], "cs_italy (02:05)") << "map and the time left from the rules";
  EXPECT_NE(b.Column(kViewPing)[0], "");
  EXPECT_EQ(b.Column(kViewPing)[3], "") << "the silent server has no ping";
  EXPECT_EQ(CServerListWidget::StatusImage(*b.manager->Rows()[3]), 1) << "timed out";
  EXPECT_EQ(CServerListWidget::StatusImage(*b.manager->Rows()[0]), 0) << "answered";

  // A header click sorts the widget and the manager alike; the second click turns it round.
  emit b.list->SortHeader()->sectionClicked(kViewPing);
  b.ExpectRowsInStep();
  const bool firstAscending = b.list->IsSortAscending();
  EXPECT_EQ(b.list->StoredSortColumn(), firstAscending ? -kViewPing : kViewPing);
  const void* firstRecord = b.list->GetItemData(0);
  emit b.list->SortHeader()->sectionClicked(kViewPing);
  b.ExpectRowsInStep();
  EXPECT_NE(b.list->GetItemData(0), firstRecord) << "the silent server moved to the other end";

  // The filter hides the servers on other maps when the rows are rebuilt.
  b.settings->m_f_maps = "de_dust2";
  b.manager->ApplyFilters(0);
  b.ExpectRowsInStep();
  EXPECT_EQ(b.list->GetItemCount(), 2) << "de_dust2 and the silent server (no answer yet)";

  // Selecting a row makes it the manager's selection.
  b.list->SelectRow(1);
  EXPECT_EQ(b.manager->SelectionMark(), 1);
}

// A list file of version `version` with one record per port: names "s<port>",
// marked for a row unless the port is in `hidden`; `cut` bytes go off the end.
std::string ListImage(int version, const std::vector<int>& ports, const std::vector<int>& hidden = {}, size_t cut = 0) {
  std::string image(ServerListFile::kMagic);
  image.push_back(static_cast<char>(version));
  for (int i = 0; i < 4; ++i) image.push_back(static_cast<char>((ports.size() >> (8 * i)) & 0xFF));
  for (int port : ports) {
    ServerRecord r;
    r.ip = kLoopback;
    r.port = port;
    r.info.hostName = "s" + std::to_string(port);
    if (std::find(hidden.begin(), hidden.end(), port) == hidden.end()) r.flags = ServerFlag::kListMark;
    ServerListFile::AppendRecord(image, r, 0);
  }
  image.resize(image.size() - cut);
  return image;
}

// A loaded file reaches the list as the manager's rows, in the file's order,
// after the rows shown already; the selection stays on its record.
TEST(ServerListWidget, ALoadedListShowsTheFileRowsInItsOrder) {
  struct Case {
    const char* what;
    std::string image;
    std::vector<int> shownBefore;  // rows added before the load; the first is selected
    std::vector<int> rows;         // the ports shown after the load
    bool ok;
  };
  const Case cases[] = {
      {"file order, not key order", ListImage(6, {27019, 27015, 27017}), {}, {27019, 27015, 27017}, true},
      {"unmarked records get no row", ListImage(6, {27015, 27016, 27017, 27018}, {27016, 27018}), {}, {27015, 27017},
       true},
      {"a record listed twice shows once", ListImage(6, {27015, 27016, 27015}), {}, {27015, 27016}, true},
      {"before version 6 every record shows", ListImage(5, {27016, 27015}, {27016}), {}, {27016, 27015}, true},
      {"after the rows already shown", ListImage(6, {27016, 27017}), {27020, 27021}, {27020, 27021, 27016, 27017},
       true},
      {"records before the damage stay", ListImage(6, {27015, 27016, 27017}, {}, 3), {27020}, {27020, 27015, 27016},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Browser b;
    for (int port : c.shownBefore) b.manager->AddServer("127.0.0.1", port, kLoopback, true);
    if (!c.shownBefore.empty()) b.list->SelectRow(0);
    const ServerRecord* selected = b.manager->SelectedRecord();
    const std::string path = b.dir.Path() + "/list.cfg";
    ASSERT_TRUE(AtomicFile::Save(path, c.image));
    EXPECT_EQ(b.manager->LoadServerList(path), c.ok);
    EXPECT_EQ(b.prompt.shown.size(), c.ok ? 0u : 1u);
    b.ExpectRowsInStep();
    std::vector<int> ports;
    for (const ServerRecord* r : b.manager->Rows()) ports.push_back(r->port);
    EXPECT_EQ(ports, c.rows);
    EXPECT_EQ(b.manager->SelectedRecord(), selected);
    EXPECT_EQ(b.list->GetSelectionMark(), b.manager->SelectionMark());
    // The filter works on what was read.
    b.settings->m_f_maps = "de_dust2";
    b.manager->ApplyFilters(0);
    b.ExpectRowsInStep();
    EXPECT_EQ(b.manager->ShownRows(), b.table.Count()) << "no answers yet: every server stays";
  }
}

TEST(ServerListWidget, StopClosesTheDialogAndThePassDrains) {
  Browser b;
  // A time-out far above any stall of a loaded machine: the first four queries
  // are still in flight when Stop is pressed, so nothing else may be asked.
  b.settings->m_TimeoutAll = 3000;
  for (int i = 0; i < 6; ++i) b.AddFake("held " + std::to_string(i), "de_dust2").behaviour.hold = true;
  bool stopped = false;
  b.onTick = [&] {
    if (b.dialog->isVisible() && !stopped) {
      stopped = true;
      b.dialog->StopButton()->click();
    }
  };
  QTimer::singleShot(10000, b.dialog.get(), [&] { b.dialog->reject(); });
  const ServerManagerState state = b.manager->PingServers(false, std::nullopt);
  EXPECT_EQ(state, WaitingPingEnd) << "Stop leaves the queries in flight to finish";
  EXPECT_FALSE(b.dialog->isVisible());
  b.WaitUntil([&] { return b.manager->GetState() == Ready; });
  EXPECT_EQ(b.manager->GetState(), Ready);
  EXPECT_LT(b.manager->PingsDone(), 6) << "no new server was asked after Stop";
  b.ExpectRowsInStep();
}

// The list and the manager point at each other: the list fills in the
// manager's filter and sort hooks and keeps the manager to tell it about
// clicks. Whichever goes first, what stays keeps nothing that points at it:
// a manager freed first leaves the list empty and unbound, a list freed
// first (bound or unbound before) takes its hooks out of the manager.
// The pick sits on the bottom row (added last) when a refill hides another
// server and drops that row: Qt moves the highlight to the new last row on
// its way. That move stays inside the list; the list says once, when the rows
// are in place, that the pick is highlighted where it sorted in.
TEST(ServerListWidget, ARefillThatDropsThePicksRowAnnouncesThePickOnce) {
  Browser b;
  b.list->SetSingleSelection(true);  // as in the main window
  auto add = [&](const char* alias, uint16_t port, bool answered) {
    ServerRecord* r = b.manager->AddServer("127.0.0.1", port, kLoopback, true);
    r->alias = alias;
    r->status = answered ? ServerStatus::kAnswered : ServerStatus::kTimedOut;
    r->ping = answered ? 20 : kNoPing;
    return r;
  };
  add("Server 1", 27016, true);
  add("Server 3", 27017, true);
  add("Server 4", 27018, false);
  ServerRecord* pick = add("Server 2", 27019, true);
  ASSERT_EQ(b.manager->FindRecordRow(pick), 3);
  b.list->SelectRow(3);
  ASSERT_EQ(b.manager->SelectedRecord(), pick);

  std::vector<int> announced;
  const QMetaObject::Connection listening = QObject::connect(
      b.list.get(), &CServerListWidget::highlightedRowChanged, [&](int row) { announced.push_back(row); });
  b.logic->SetFavoritesAndPingFilters(0, 1);  // "Have to response"
  b.manager->ApplyFilters(0);
  QObject::disconnect(listening);

  ASSERT_EQ(b.manager->ShownRows(), 3);
  const int row = b.manager->FindRecordRow(pick);
  ASSERT_EQ(row, 1) << "sorted in between the other two";
  EXPECT_EQ(announced, std::vector<int>{row});
  EXPECT_EQ(b.list->GetSelectedRows(), std::vector<int>{row});
  EXPECT_EQ(b.list->HighlightedRow(), row);
  EXPECT_EQ(b.manager->SelectedRecord(), pick);
}

TEST(ServerListWidget, NeitherTheListNorTheManagerKeepsHoldOfTheOtherWhenItGoes) {
  struct Case {
    const char* what;
    bool managerFirst;
    bool unbindFirst;  // the list is bound to nothing before it goes (the window's quit)
  };
  const Case cases[] = {
      {"the manager goes first", true, false},
      {"the list goes first, bound", false, false},
      {"the list goes first, unbound", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    setenv("ORV_HOME", dir.Path().c_str(), 1);
    QtEventLoop loop;
    SystemClock clock;
    ScriptedPrompt prompt;
    CServerTable table;
    CIpCountryTree countries;
    ServerManagerView view;  // the window's part: none here
    CPingProgressDlg dialog;
    CSettingsRecord settings;
    settings.m_AutoPing = 0;
    CServerListView logic(settings, countries);
    logic.ReadFilterControls({});
    auto manager = std::make_unique<CServerManager>(
        CServerManager::Services{loop, clock, prompt, view, dialog, table, kLoopback, {}}, settings);
    manager->AddServer("127.0.0.1", 27016, kLoopback, true);
    manager->AddServer("127.0.0.1", 27015, kLoopback, true);
    auto list = std::make_unique<CServerListWidget>(logic);
    list->Attach(manager.get());
    list->Setup(settings);
    ASSERT_EQ(list->GetItemCount(), 2);
    if (c.unbindFirst) list->Attach(nullptr);

    if (c.managerFirst) {
      manager.reset();
      EXPECT_EQ(list->Manager(), nullptr);
      EXPECT_EQ(list->GetItemCount(), 0) << "the rows' records went with the manager's list";
      emit list->SortHeader()->sectionClicked(kViewName);  // sorts no freed manager's rows
      list->SelectRow(0);
      list.reset();  // and writes into no freed manager at its end
    } else {
      list.reset();
      EXPECT_FALSE(manager->hooks.filter);
      EXPECT_FALSE(manager->hooks.sortRows);
      EXPECT_FALSE(manager->hooks.ending);
      // Filtering and sorting again call nothing of the freed list.
      manager->ApplyFilters(0);
      EXPECT_TRUE(manager->SortList());
      EXPECT_EQ(manager->ShownRows(), 2);
      manager.reset();
    }
    unsetenv("ORV_HOME");
  }
}

TEST(PingProgressDlg, SliderTextsHintsAndBoxes) {
  CPingProgressDlg dlg;
  PingProgress model;
  dlg.SetParameters(100, 20, true, false, true, std::nullopt);
  EXPECT_EQ(dlg.windowTitle(), "Pinging....");
  EXPECT_EQ(dlg.Slider()->minimum(), 5);
  EXPECT_EQ(dlg.Slider()->maximum(), 61);
  EXPECT_EQ(dlg.Slider()->value(), 20);
  EXPECT_TRUE(dlg.FastModeBox()->isChecked());
  EXPECT_TRUE(dlg.DontGetPlayersBox()->isChecked());
  struct {
    int slider;
    const char* count;
    const char* hint;
  } cases[] = {{5, "4", "Best for 56k (modem)"},   {10, "9", "Best for 64k (ISDN)"},
               {27, "26", "Best for 128k (ISDN)"}, {28, "27", "Best for DSL/CABLE"},
               {41, "40", "Best for T1"},          {49, "48", "Best for T3"},
               {61, "60", "incredible connection"}};
  for (const auto& c : cases) {
    dlg.Slider()->setValue(c.slider);
    EXPECT_EQ(dlg.UpdateProgress(7), c.slider);
    EXPECT_EQ(dlg.CountLabel()->text(), c.count);
    EXPECT_EQ(dlg.HintLabel()->text(), c.hint);
    EXPECT_EQ(dlg.Progress()->value(), 7);
  }
  EXPECT_TRUE(dlg.DontGetRulesBox()->isEnabled());

  // While running, the boxes and the slider write into the pass's model at once;
  // a player search disables the two "Dont get" boxes.
  model.slider = 12;
  model.searchText = "Alice";
  QTimer::singleShot(0, &dlg, [&] {
    EXPECT_EQ(dlg.Slider()->value(), 12);
    EXPECT_FALSE(dlg.DontGetRulesBox()->isEnabled());
    EXPECT_FALSE(dlg.DontGetPlayersBox()->isEnabled());
    dlg.FastModeBox()->click();
    dlg.Slider()->setValue(30);
    EXPECT_EQ(model.UpdateProgress(3), 30);
    dlg.End();
  });
  dlg.RunModal(model);
  EXPECT_TRUE(model.fastMode);
  EXPECT_EQ(model.slider, 30);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_FALSE(dlg.IsRunning());

  // A pass that ended before the dialog came up does not open it.
  PingProgress ended;
  ended.endRequested = true;
  dlg.RunModal(ended);
  EXPECT_FALSE(dlg.isVisible());
}

TEST(FindServerDlg, ModesHistoriesAndTheFindCommands) {
  Browser b;
  b.settings->m_SearchNames[0] = "old name";
  b.settings->m_SearchName = 0;
  {
    CFindServerDlg dlg(nullptr, *b.settings);
    EXPECT_EQ(dlg.windowTitle(), "Search in Server List");
    EXPECT_TRUE(dlg.AddressButton()->isChecked());
    EXPECT_FALSE(dlg.NameCombo()->isEnabled());
    EXPECT_FALSE(dlg.CaseBox()->isEnabled());
    EXPECT_TRUE(dlg.AddressCombo()->isEnabled());
    EXPECT_EQ(dlg.NameCombo()->count(), 1);
    dlg.NameButton()->click();
    EXPECT_TRUE(dlg.NameCombo()->isEnabled());
    EXPECT_TRUE(dlg.CaseBox()->isEnabled());
    EXPECT_FALSE(dlg.AddressCombo()->isEnabled());
    dlg.show();
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible()) << "an empty text leaves the dialog open";
    dlg.NameCombo()->setEditText("dust");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dlg.NameCombo()->lineEdit(), &enter);
    EXPECT_FALSE(dlg.isVisible()) << "Enter in the combo confirms";
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.ResultText(), "dust");
    EXPECT_EQ(b.settings->m_SearchName, 1);
    EXPECT_EQ(b.settings->m_SearchNames[1], "dust");
    EXPECT_EQ(b.settings->m_SearchNames[2], "") << "added once";
  }

  const char* names[] = {"DE_DUST2 Public", "Office", "dust bowl"};
  for (int i = 0; i < 3; ++i) {
    ServerRecord* r = b.manager->AddServer("127.0.0." + std::to_string(i + 1), 27015, PackIPv4(127, 0, 0, i + 1), true);
    ASSERT_NE(r, nullptr);
    r->info.hostName = names[i];
  }
  // Find "dust" by name, without case: the first match, then the next, then
  // past the last one the message and back to the top.
  auto answer = [&](const char* text, bool byName) {
    QTimer::singleShot(0, [=] {
      auto* dlg = qobject_cast<CFindServerDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      (byName ? dlg->NameButton() : dlg->AddressButton())->click();
      (byName ? dlg->NameCombo() : dlg->AddressCombo())->setEditText(text);
      dlg->accept();
    });
  };
  answer("dust", true);
  CFindServerDlg::FindCommand(nullptr, *b.manager);
  EXPECT_EQ(b.manager->SelectionMark(), 0);
  EXPECT_EQ(b.list->GetSelectionMark(), 0);
  CFindServerDlg::ContinueFindCommand(nullptr, *b.manager);
  EXPECT_EQ(b.manager->SelectionMark(), 2);
  EXPECT_TRUE(b.prompt.shown.empty());
  CFindServerDlg::ContinueFindCommand(nullptr, *b.manager);
  ASSERT_EQ(b.prompt.shown.size(), 1u);
  EXPECT_EQ(b.prompt.shown[0].text, "Can't find a matching Item!");
  EXPECT_EQ(b.manager->findPosition, 0);

  // An address matches only the exact text, without port.
  answer("127.0.0.2", false);
  CFindServerDlg::FindCommand(nullptr, *b.manager);
  EXPECT_EQ(b.manager->SelectionMark(), 1);
  EXPECT_EQ(b.list->GetSelectionMark(), 1);
  EXPECT_EQ(b.settings->m_SearchIPs[0], "127.0.0.2");
  answer("127.0.0.2:27015", false);
  CFindServerDlg::FindCommand(nullptr, *b.manager);
  EXPECT_EQ(b.prompt.shown.size(), 2u);
}

}  // namespace
