// The buddy window in the real main window and timer: buddies from orv.ini,
// a loopback server's players answer shown as a hit, drag, edit, delete, and
// what the exit writes back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QCheckBox>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "controls/DragDropTree.h"
#include "core/ServerRecord.h"
#include "core/ServerTable.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/ui/QtEventLoop.h"
#include "platform/ui/QtPrompt.h"
#include "players/BuddyList.h"
#include "players/BuddyTrackerLink.h"
#include "players/WonIDDatabase.h"
#include "players/WonIDEditor.h"
#include "players/ui/BuddyListDlg.h"
#include "players/ui/EditBuddyDlg.h"
#include "players/ui/EditNicknameDlg.h"
#include "platform/ui/WindowFit.h"
#include "support/FakeGameServer.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/ui/MainWindowHome.h"
#include "support/ui/WaitUntil.h"

namespace {

// Stored values as the settings file keeps them: flags, then six nicknames,
// each led by quote, backslash, quote.
std::string Stored(uint32_t flags, std::initializer_list<const char*> nicks) {
  std::string s = std::to_string(static_cast<int32_t>(flags));
  int n = 0;
  for (const char* nick : nicks) {
    s += "\"\\\"";
    s += nick;
    ++n;
  }
  for (; n < 6; ++n) s += "\"\\\"";
  return s;
}

// Runs `fn` on the first modal dialog of type T once it is open (bounded wait).
template <class T>
void WhenOpen(std::function<void(T*)> fn) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, fn] {
    if (auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      fn(dlg);
    } else if (++*tries > 500) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "dialog never opened";
    }
  });
  timer->start(10);
}

std::vector<std::string> RootTexts(QTreeWidget& tree) {
  std::vector<std::string> t;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) t.push_back(tree.topLevelItem(i)->text(0).toStdString());
  return t;
}

QTreeWidgetItem* Root(QTreeWidget& tree, const char* text) {
  for (int i = 0; i < tree.topLevelItemCount(); ++i)
    if (tree.topLevelItem(i)->text(0) == text) return tree.topLevelItem(i);
  return nullptr;
}

std::string Key(const char* key) {
  std::string v;
  ReadSettingString(v, key, "<missing>");
  return v;
}

}  // namespace

TEST(BuddyListWindow, HitsDragEditDeleteAndTheSavedKeys) {
  ProgramBuddyList buddies;
  // "Ali" matches names beginning with it; the view opens only the buddy window.
  DataHome home(kRunBeforeIni + "view=128\nBuddyData00=" + Stored(4 << 3, {"Ali"}) +
                "\nBuddyData01=" + Stored(0, {"Zed"}) + "\nBuddyData02=" + Stored(0, {"Kim"}) +
                "\nBuddyData03=\n");
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  QtEventLoop serverLoop;
  FakeGameServer server(serverLoop);
  server.info.hostName = "Buddy Server";
  server.players = {{"Alice", 3, 60.0f}, {"Bob", 1, 30.0f}};
  {
    CMainDlg dlg(LoopbackOptions(&prompt, resolver));
    dlg.show();
    ASSERT_TRUE(WaitUntil([&] { return dlg.BuddyWindow() != nullptr; }, 3000)) << "the view opens the window";
    CBuddyListDlg& window = *dlg.BuddyWindow();
    CDragDropTree& tree = *window.Tree();
    EXPECT_EQ(RootTexts(tree), (std::vector<std::string>{"Ali", "Zed", "Kim"}));
    EXPECT_EQ(window.StatusText(), "3 Buddies (0 online)");
    EXPECT_EQ(window.windowTitle(), "Buddy list");
    EXPECT_TRUE(dlg.Action(32931)->isChecked());

    dlg.Settings()->m_AutoPing = 1;
    dlg.Settings()->m_PingDelay = 200;
    ASSERT_NE(dlg.Manager()->AddServer("127.0.0.1", server.Port(), PackIPv4(127, 0, 0, 1), true), nullptr);
    dlg.ServerList()->SelectRow(0, true);
    ASSERT_TRUE(WaitUntil([&] { return Root(tree, "Ali") && Root(tree, "Ali")->childCount() == 1; }, 8000))
        << "the players answer's Alice is a hit of Ali";
    EXPECT_EQ(Root(tree, "Ali")->child(0)->text(0), "Buddy Server");
    EXPECT_EQ(window.StatusText(), "3 Buddies (1 online)");
    const ServerRecord* record = g_serverTable->Find(PackIPv4(127, 0, 0, 1), server.Port());
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->flags & ServerFlag::kBuddyOnServer);

    // Drag Kim onto Ali's server row: the row stands for Ali.
    tree.expandAll();
    QTreeWidgetItem* kim = Root(tree, "Kim");
    QTreeWidgetItem* aliServer = Root(tree, "Ali")->child(0);
    ASSERT_TRUE(tree.BeginDrag(kim, tree.visualItemRect(kim).center()));
    // The tick's refill waits while the drag runs.
    QApplication::processEvents(QEventLoop::AllEvents, 1200);
    tree.DragMove(tree.visualItemRect(aliServer).center());
    tree.EndDrag();
    EXPECT_EQ(RootTexts(tree), (std::vector<std::string>{"Ali", "Kim", "Zed"}));
    std::vector<std::string> listOrder;
    for (const BuddyRecord& r : g_buddyList->head) listOrder.push_back(r.nicknames[0]);
    EXPECT_EQ(listOrder, (std::vector<std::string>{"Ali", "Kim", "Zed"}));

    // Edit Kim: its nickname becomes "Kimmy", matched at the end, case-sensitive.
    window.SetMenuItem(Root(tree, "Kim"));
    WhenOpen<CEditBuddyDlg>([](CEditBuddyDlg* edit) {
      edit->list->setCurrentItem(edit->list->topLevelItem(0));
      edit->list->topLevelItem(0)->setSelected(true);
      WhenOpen<CEditNicknameDlg>([](CEditNicknameDlg* nick) {
        nick->nicknameEdit->setText("Kimmy");
        nick->end->setChecked(true);
        nick->caseSensitive->setChecked(true);
        nick->accept();
      });
      edit->OnEdit();
      edit->accept();
    });
    window.RunMenuCommand(144);
    EXPECT_EQ(RootTexts(tree), (std::vector<std::string>{"Ali", "Kimmy", "Zed"}));

    // Delete Zed after the question.
    window.SetMenuItem(Root(tree, "Zed"));
    prompt.answers = {PromptAnswer::Yes};
    window.RunMenuCommand(145);
    EXPECT_EQ(prompt.CountShown("Are you sure you want to delete your buddy \"Zed\"?"), 1u);
    EXPECT_EQ(RootTexts(tree), (std::vector<std::string>{"Ali", "Kimmy"}));
    EXPECT_TRUE(dlg.close());
  }
  EXPECT_EQ(Key("BuddyData00"), Stored(0x40000000u | 4 << 3, {"Ali"}));
  EXPECT_EQ(Key("BuddyData01"), Stored(0x40000000u | 7 << 3, {"Kimmy"}));
  EXPECT_EQ(Key("BuddyData02"), "");
  EXPECT_EQ(Key("BuddyList_Order"), "-1,-2,");
  EXPECT_EQ(ReadSettingInt("view", 0) & 0x80, 0x80) << "open at exit: open at the next start";
}

TEST(BuddyListWindow, ClosingRecordsSizeAndTheViewCommandReopens) {
  ProgramBuddyList buddies;
  DataHome home(kRunBeforeIni + "view=128\nbuddy_cx=210\nbuddy_cy=260\n");
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  CMainDlg dlg(LoopbackOptions(&prompt, resolver));
  dlg.show();
  ASSERT_TRUE(WaitUntil([&] { return dlg.BuddyWindow() != nullptr; }, 3000));
  CBuddyListDlg* window = dlg.BuddyWindow();
  EXPECT_EQ(window->size(), QSize(210, 260));
  // 5 px right of the main window and 75 px below its top, moved back onto
  // the screen where its frame would pass the right or bottom edge.
  const QRect area = window->screen()->availableGeometry();
  const QRect frame = window->frameGeometry();
  EXPECT_TRUE(area.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                    << frame.height();
  EXPECT_EQ(frame.x(), std::min(dlg.frameGeometry().right() + 1 + 5, area.right() + 1 - frame.width()));
  EXPECT_EQ(frame.y(), std::min(dlg.frameGeometry().top() + 75, area.bottom() + 1 - frame.height()));
  window->resize(230, 280);
  window->close();
  EXPECT_EQ(dlg.BuddyWindow(), nullptr);
  EXPECT_EQ(dlg.Settings()->m_view & 0x80, 0);
  EXPECT_EQ(dlg.Settings()->m_buddy_cx, 230);
  EXPECT_EQ(dlg.Settings()->m_buddy_cy, 280);
  ASSERT_TRUE(WaitUntil([&] { return !dlg.Action(32931)->isChecked(); }, 3000));
  dlg.RunCommand(32931);
  ASSERT_NE(dlg.BuddyWindow(), nullptr);
  EXPECT_EQ(dlg.BuddyWindow()->size(), QSize(230, 280));
  EXPECT_TRUE(dlg.close());
}

// The window alone, with a recorded server selection: a double click on a
// nickname buddy's server never touches the password; a tracker buddy's
// password is taken, asked for, or refused when it could change the command line.
TEST(BuddyListWindow, DoubleClickSelectsTheServerAndTakesOnlySafePasswords) {
  DataHome home(kRunBeforeIni);
  CSettingsRecord settings(nullptr);
  CServerTable table;
  CServerTable* saved = g_serverTable;
  g_serverTable = &table;
  ScriptedPrompt prompt;
  CBuddyList list;
  BuddyTrackerLink tracker;
  ServerRecord* server = table.FindOrAdd("127.0.0.5", 27015, PackIPv4(127, 0, 0, 5));
  server->joinPassword = "old";
  std::vector<std::pair<uint32_t, int32_t>> selected;
  BuddyWindowServices services{list, settings, prompt, tracker, {}, {}, {}};
  services.selectServer = [&](uint32_t ip, int32_t port) {
    selected.emplace_back(ip, port);
    return table.Find(ip, port);
  };
  BuddyRecord nick;
  nick.SetNickname(0, "Nick", 0);
  nick.SetNickname(1, "pw-like", 0);
  list.AddNicknameBuddy(nick);
  AddBuddyHit(list.head.back(), PackIPv4(127, 0, 0, 5), 27015, "Srv");
  auto record = [](uint32_t id, const std::string& pw, const std::string& name) {
    std::string s;
    auto u32 = [&](uint32_t v) {
      for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    u32(id);
    s += '\1';
    u32(PackIPv4(127, 0, 0, 5));
    u32(27015);
    s += '\0';
    s += std::string("Srv") + '\0' + '\0' + pw + '\0' + name + '\0';
    return s;
  };
  list.MergeTrackerBuddyList(std::string(24, '\0') + record(7, "new", "Tom") + record(8, "bad\"pw", "Eve"), true,
                             &table);
  {
    CBuddyListDlg window(nullptr, services, 200, 300);
    window.show();
    CDragDropTree& tree = *window.Tree();
    ASSERT_EQ(RootTexts(tree), (std::vector<std::string>{"Nick", "Tom", "Eve"}));
    window.OnTreeDoubleClick(Root(tree, "Nick"));  // a buddy row: nothing
    EXPECT_TRUE(selected.empty());
    window.OnTreeDoubleClick(Root(tree, "Nick")->child(0));
    EXPECT_EQ(selected.size(), 1u);
    EXPECT_EQ(server->joinPassword, "old");
    window.OnTreeDoubleClick(Root(tree, "Eve")->child(0));
    EXPECT_EQ(server->joinPassword, "old") << "a quote never reaches the command line";
    prompt.answers = {PromptAnswer::No};
    window.OnTreeDoubleClick(Root(tree, "Tom")->child(0));
    EXPECT_EQ(prompt.CountShown("You have saved a different server password (old) for this server."), 1u);
    EXPECT_EQ(server->joinPassword, "old");
    prompt.answers = {PromptAnswer::Yes};
    window.OnTreeDoubleClick(Root(tree, "Tom")->child(0));
    EXPECT_EQ(server->joinPassword, "new");
    EXPECT_EQ(selected.size(), 4u);
  }
  g_serverTable = saved;
}

// "Edit Player": six nicknames disable "Add"; no nickname refuses OK; a
// nickname holding the separator, or ending in its first two characters, is
// refused by "Edit Nickname".
TEST(BuddyListWindow, EditorsRefuseWhatCannotBeStored) {
  ScriptedPrompt prompt;
  BuddyRecord buddy;
  for (int i = 0; i < 6; ++i) buddy.SetNickname(i, "n" + std::to_string(i), i);
  CEditBuddyDlg edit(nullptr, prompt, CEditBuddyDlg::kOpenPlain);
  edit.SetBuddy(&buddy);
  EXPECT_EQ(edit.list->topLevelItemCount(), 6);
  EXPECT_FALSE(edit.addButton->isEnabled());
  EXPECT_EQ(edit.list->topLevelItem(3)->text(1), "Substring match, case sensitive");
  edit.list->setCurrentItem(edit.list->topLevelItem(2));
  edit.list->topLevelItem(2)->setSelected(true);
  edit.OnDisplayThis();
  EXPECT_EQ(edit.list->topLevelItem(0)->text(0), "n2");
  for (int i = 0; i < 6; ++i) {
    edit.list->setCurrentItem(edit.list->topLevelItem(0));
    edit.list->topLevelItem(0)->setSelected(true);
    edit.OnDelete();
  }
  EXPECT_TRUE(edit.addButton->isEnabled());
  edit.accept();
  EXPECT_EQ(prompt.CountShown("You have to spezify at least one nickname!"), 1u);
  EXPECT_EQ(buddy.nicknames[0], "n0") << "nothing written while refused";

  CEditNicknameDlg nick(nullptr, prompt, "", 0, true);
  EXPECT_EQ(nick.windowTitle(), "Add nickname");
  nick.nicknameEdit->setText("a\"\\\"b");
  nick.accept();
  EXPECT_EQ(nick.result(), 0);
  EXPECT_EQ(prompt.CountShown("cannot contain"), 1u);
  // Would join the separator that follows it in the stored value.
  nick.nicknameEdit->setText("ab\"\\");
  nick.accept();
  EXPECT_EQ(nick.result(), 0);
  EXPECT_EQ(prompt.CountShown("cannot end in the characters \" \\"), 1u);
  EXPECT_EQ(nick.nicknameEdit->maxLength(), 600);
}

// With the stored defaults (150 x 300) the window opens no narrower than its
// title needs; the defaults themselves stay.
TEST(BuddyListWindow, OpensWideEnoughForItsTitle) {
  ProgramBuddyList buddies;
  DataHome home(kRunBeforeIni + "view=128\n");
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  CMainDlg dlg(LoopbackOptions(&prompt, resolver));
  EXPECT_EQ(dlg.Settings()->m_buddy_cx, 150);
  EXPECT_EQ(dlg.Settings()->m_buddy_cy, 300);
  dlg.show();
  ASSERT_TRUE(WaitUntil([&] { return dlg.BuddyWindow() != nullptr; }, 3000));
  CBuddyListDlg* window = dlg.BuddyWindow();
  const QFontMetrics metrics(window->font());
  EXPECT_GT(TitleBarWidth(window), metrics.horizontalAdvance(window->windowTitle()));
  EXPECT_GE(window->width(), TitleBarWidth(window));
  EXPECT_EQ(window->height(), 300);
  EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()));
  EXPECT_TRUE(dlg.close());
}

// The delete question in a real message box: Return takes its default, No,
// and the buddy stays.
TEST(BuddyListWindow, ReturnOnTheDeleteQuestionKeepsTheBuddy) {
  ProgramBuddyList buddies;
  DataHome home(kRunBeforeIni + "view=128\nBuddyData00=" + Stored(0, {"Ali"}) + "\nBuddyData01=" +
                Stored(0, {"Zed"}) + "\nBuddyData02=\n");
  QtPrompt prompt;
  ScriptedResolver resolver;
  CMainDlg dlg(LoopbackOptions(&prompt, resolver));
  dlg.show();
  ASSERT_TRUE(WaitUntil([&] { return dlg.BuddyWindow() != nullptr; }, 3000));
  CBuddyListDlg& window = *dlg.BuddyWindow();
  CDragDropTree& tree = *window.Tree();
  window.SetMenuItem(Root(tree, "Zed"));
  QString asked;
  WhenOpen<QMessageBox>([&](QMessageBox* box) {
    asked = box->text();
    QTest::keyClick(box->windowHandle(), Qt::Key_Return);
  });
  window.RunMenuCommand(145);
  EXPECT_EQ(asked, "Are you sure you want to delete your buddy \"Zed\"?");
  EXPECT_EQ(RootTexts(tree), (std::vector<std::string>{"Ali", "Zed"}));
  EXPECT_TRUE(dlg.close());
}

// Questions whose Yes drops data ask with No as the button Enter presses.
TEST(BuddyListWindow, QuestionsThatDropDataDefaultToNo) {
  ProgramBuddyList buddies;
  DataHome home(kRunBeforeIni + "view=128\nBuddyData00=" + Stored(0, {"Zed"}) + "\nBuddyData01=\n");
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  ScriptedFileChooser files;
  CMainDlg dlg(LoopbackOptions(&prompt, resolver));
  dlg.show();
  ASSERT_TRUE(WaitUntil([&] { return dlg.BuddyWindow() != nullptr; }, 3000));
  CBuddyListDlg& window = *dlg.BuddyWindow();
  CWonIDDatabase& db = *dlg.WonIDDatabase();
  const std::string databasePath = db.CurrentPath();
  const struct {
    const char* question;
    std::function<void()> ask;
  } cases[] = {
      {"Are you sure you want to delete your buddy \"Zed\"?",
       [&] {
         window.SetMenuItem(Root(*window.Tree(), "Zed"));
         window.RunMenuCommand(145);
       }},
      {"Do you want to replace the old entry with the new one?",
       [&] {
         db.CreateEntry(9, 0, ", a,", "");
         auto imported = std::make_unique<WonIDEntry>();
         imported->key = 9;
         db.MergeImportedEntry(std::move(imported), WonIDRules::kReplace | WonIDRules::kAsk);
       }},
      {"Error saving current WonID database!",
       [&] {
         db.SetCurrentPath(home.File("missing/folder.wdb"));
         CWonIDEditor editor(db, prompt, files, {});
         files.paths = {home.File("other.wdb")};
         editor.OnFileCommand(WonIDEditorCmd::kLoad);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    prompt.answers = {PromptAnswer::No};
    const size_t before = prompt.shown.size();
    c.ask();
    ASSERT_GT(prompt.shown.size(), before);
    const auto& shown = prompt.shown[before];
    EXPECT_NE(shown.text.find(c.question), std::string::npos) << shown.text;
    EXPECT_EQ(shown.buttons, PromptButtons::YesNo);
    EXPECT_EQ(shown.defaultButton, std::optional<PromptAnswer>(PromptAnswer::No));
  }
  EXPECT_NE(Root(*window.Tree(), "Zed"), nullptr);
  db.SetCurrentPath(databasePath);
  EXPECT_TRUE(dlg.close());
}
