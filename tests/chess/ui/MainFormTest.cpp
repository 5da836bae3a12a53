#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "support/FifoGuard.h"
#include "support/TempDir.h"
#include "chess/ui/ChessBoardView.h"
#include "chess/ui/ChessDialogs.h"
#include "chess/ui/ColorGridButton.h"
#include "chess/ui/MainForm.h"
#include "chess/ui/ManualTime.h"
#include "chess/ui/MouseHelpers.h"
#include "chess/ui/OptionsForm.h"
#include "chess/ui/ScriptedDialogs.h"

namespace {

const std::string kStartPosition = std::string(kStartBoardText + 1, 64);

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& data) {
  std::ofstream(path, std::ios::binary) << data;
}

// Runs the event loop until `done` holds or the time is up.
bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

void Pump(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

// A 64-character placement from (square, piece) pairs.
std::string Placement(std::initializer_list<std::pair<Square, char>> pieces) {
  std::string text(64, ' ');
  for (auto [sq, piece] : pieces) text[size_t(SquareIndex(sq) - 1)] = piece;
  return text;
}

struct FormFixture {
  ScriptedDialogs dialogs;
  ManualTime clock;
  TempDir dir;
  TForm1 form{nullptr, &dialogs, &clock};

  FormFixture() {
    form.show();
    QApplication::processEvents();
  }
  TChessBoard& board() { return form.Board(); }
  void Drag(Square from, Square to) {
    TChessBoardView* v = form.BoardView();
    mouse::Drag(v, v->SquareCenter(SquareIndex(from)), v->SquareCenter(SquareIndex(to)));
  }
  std::string Path(const char* name) const { return dir.Path() + "/" + name; }
  QStringList ListLines() const {
    QStringList lines;
    for (int i = 0; i < form.MoveList()->count(); ++i) lines << form.MoveList()->item(i)->text();
    return lines;
  }
};

// What the status bar shows: a hint over everything, else its visible texts.
QString ShownStatus(TForm1& form) {
  QStatusBar* bar = form.statusBar();
  if (!bar->currentMessage().isEmpty()) return bar->currentMessage();
  QStringList shown;
  for (QLabel* label : bar->findChildren<QLabel*>())
    if (label->isVisible() && !label->text().isEmpty()) shown << label->text();
  return shown.join(" | ");
}

}  // namespace

TEST(ChessMainForm, OpensWithCaptionAndCloses) {
  QApplication::setApplicationName("Pawnix!");
  TForm1 form;
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.windowTitle(), "Pawnix! 2.0");
  EXPECT_EQ(QApplication::applicationName(), "Pawnix!");
  EXPECT_TRUE(form.close());
}

TEST(ChessMainForm, MenusCarryTheirShortcuts) {
  FormFixture f;
  const std::pair<const char*, const char*> cases[] = {
      {"New1", "Ctrl+N"},  {"Print1", "Ctrl+P"},   {"Exit1", "Ctrl+Q"},       {"Back1", "Ctrl+B"},
      {"Forward1", "Ctrl+F"}, {"Whiteontop1", "Ctrl+R"}, {"SaveGame1", ""}, {"Stop1", ""},
  };
  for (auto [name, key] : cases) {
    QAction* a = f.form.Action(name);
    ASSERT_NE(a, nullptr) << name;
    EXPECT_EQ(a->shortcut().toString(), key) << name;
  }
  f.form.About1Click();
  ASSERT_EQ(f.dialogs.messages.size(), 1);
  EXPECT_TRUE(f.dialogs.messages[0].contains("Pawnix! 2.0\nThe chess game"));
}

TEST(ChessMainForm, DragFromE2ToE4PlaysTheMove) {
  FormFixture f;
  f.Drag(Square::E2, Square::E4);
  EXPECT_EQ(f.board().PieceAt(Square::E4), 'P');
  EXPECT_EQ(f.board().PieceAt(Square::E2), ' ');
  EXPECT_FALSE(f.board().WhiteToMove());
  EXPECT_EQ(f.ListLines(), QStringList{"1. E2-E4"});
  EXPECT_EQ(f.form.StatusText(), "Move 1 : 37");
  // Black's clock runs now.
  EXPECT_FALSE(f.form.GameClock(1).Running());
  EXPECT_TRUE(f.form.GameClock(2).Running());
  f.clock.Advance(1500);
  f.form.Timer1Timer();
  EXPECT_EQ(f.form.ClockText(2), "00:00:01");

  f.Drag(Square::E7, Square::E5);
  EXPECT_EQ(f.ListLines(), (QStringList{"1. E2-E4", "              E7-E5"}));
  EXPECT_EQ(f.form.StatusText(), "Move 2 : 29");
}

// Menu and button hints show while the pointer is on them; the game's own
// status text comes back afterwards.
TEST(ChessMainForm, HintsDoNotReplaceTheStatusText) {
  FormFixture f;
  f.Drag(Square::E2, Square::E4);
  ASSERT_EQ(ShownStatus(f.form), "Move 1 : 37");

  // Opened from the menu bar, as a click on "File" does.
  QAction* fileTitle = f.form.menuBar()->actions().first();
  QMenu* file = fileTitle->menu();
  ASSERT_NE(file, nullptr);
  f.form.menuBar()->setActiveAction(fileTitle);
  QApplication::processEvents();
  ASSERT_TRUE(file->isVisible());
  for (QAction* a : file->actions())
    if (!a->isSeparator()) file->setActiveAction(a);  // the pointer runs down the menu
  file->close();
  QApplication::processEvents();
  EXPECT_EQ(ShownStatus(f.form), "Move 1 : 37");

  QEvent enter(QEvent::Enter), leave(QEvent::Leave);
  QApplication::sendEvent(f.form.DarkColorButton(), &enter);
  EXPECT_EQ(ShownStatus(f.form), "Black Square Color");
  QApplication::sendEvent(f.form.DarkColorButton(), &leave);
  EXPECT_EQ(ShownStatus(f.form), "Move 1 : 37");
  EXPECT_EQ(f.form.StatusText(), "Move 1 : 37");
}

TEST(ChessMainForm, IllegalDropIsRefused) {
  FormFixture f;
  f.Drag(Square::E2, Square::E5);
  EXPECT_EQ(f.board().Position(), kStartPosition);
  EXPECT_TRUE(f.board().WhiteToMove());
  EXPECT_EQ(f.form.StatusText(), "Illegal move");
  EXPECT_EQ(f.form.MoveList()->count(), 0);
  // Black may not move first either.
  f.Drag(Square::E7, Square::E5);
  EXPECT_EQ(f.board().Position(), kStartPosition);
}

TEST(ChessMainForm, ClockOfTheSideToMoveRunsAfterStepping) {
  FormFixture f;
  f.Drag(Square::E2, Square::E4);
  f.form.Back1Click();  // white to move again; stepping leaves the clocks alone
  ASSERT_TRUE(f.board().WhiteToMove());
  f.Drag(Square::D2, Square::D4);
  ASSERT_FALSE(f.board().WhiteToMove());
  EXPECT_TRUE(f.form.GameClock(2).Running());
  EXPECT_FALSE(f.form.GameClock(1).Running());
}

TEST(ChessGameFile, SaveAndOpenRoundTripThePlacement) {
  FormFixture f;
  f.Drag(Square::E2, Square::E4);
  std::string saved = f.board().Position();
  f.dialogs.fileNames = {QString::fromStdString(f.Path("game.chs"))};
  f.form.SaveGame1Click();
  EXPECT_EQ(ReadFile(f.Path("game.chs")), saved + "\n");

  f.form.New1Click();
  // A name outside Windows-1252's reach and one inside it both stay UTF-8 on disk.
  for (const char* name : {"партия.chs", "partie-é.chs"}) {
    QString path = QString::fromUtf8(f.Path(name).c_str());
    EXPECT_TRUE(f.form.SaveGameTo(path)) << name;
    EXPECT_TRUE(std::filesystem::exists(f.Path(name))) << name;
  }
  f.dialogs.fileNames = {QString::fromStdString(f.Path("game.chs"))};
  f.form.OpenGame1Click();
  EXPECT_EQ(f.board().Position(), saved);
  // Only the placement is stored: the side to move stays as it was.
  EXPECT_TRUE(f.board().WhiteToMove());
  EXPECT_EQ(f.board().EnPassant(), Square::None);
  // A new record starts at the loaded position.
  EXPECT_EQ(f.board().FirstMove(), f.board().CurrentMove());
  EXPECT_EQ(f.board().LastMove(), f.board().CurrentMove());
  EXPECT_EQ(f.form.MoveList()->count(), 0);
  EXPECT_FALSE(f.board().MoveBackward());
  EXPECT_TRUE(f.dialogs.messages.isEmpty());

  // Cancelled dialogs do nothing.
  f.form.OpenGame1Click();
  f.form.SaveGame1Click();
  EXPECT_EQ(f.board().Position(), saved);
}

TEST(ChessGameFile, OpenHandlesKeywordsRightsAndLimits) {
  FormFixture f;
  const std::string emptyBoard(64, ' ');
  struct Case {
    const char* name;
    std::string contents;
    std::string position;
  };
  const std::string kings = Placement({{Square::E8, 'k'}, {Square::A8, 'r'}, {Square::H8, 'r'},
                                       {Square::E1, 'K'}, {Square::H1, 'R'}});
  const Case cases[] = {
      {"newgame with CRLF", "newgame\r\n", kStartPosition},
      {"INIT with LF", "INIT\n", kStartPosition},
      {"placement", kings + "\n", kings},
      {"no pieces", "xyz\n", emptyBoard},
      {"large file", std::string(200 * 1024, '#'), emptyBoard},
  };
  for (const auto& c : cases) {
    f.form.New1Click();
    f.Drag(Square::E2, Square::E4);  // leaves an en-passant square behind
    ASSERT_EQ(f.board().EnPassant(), Square::E3);
    WriteFile(f.Path("in.chs"), c.contents);
    ASSERT_TRUE(f.form.OpenGameFrom(QString::fromStdString(f.Path("in.chs")))) << c.name;
    EXPECT_EQ(f.board().Position(), c.position) << c.name;
    EXPECT_EQ(f.board().EnPassant(), Square::None) << c.name;
    EXPECT_FALSE(f.board().WhiteToMove()) << c.name;
    EXPECT_EQ(f.board().FirstMove(), 1) << c.name;
    EXPECT_FALSE(f.board().FirstWhiteToMove()) << c.name;
    EXPECT_EQ(f.form.MoveList()->count(), 0) << c.name;
  }
  // Only the rights that the last placement allows survive: white lost the queen's rook.
  f.form.New1Click();
  WriteFile(f.Path("rights.chs"), kings);
  f.form.OpenGameFrom(QString::fromStdString(f.Path("rights.chs")));
  CastleSet rights = f.board().CastlingAllowed();
  EXPECT_TRUE(rights.Contains(CanStillCastle::WhiteKingSide));
  EXPECT_FALSE(rights.Contains(CanStillCastle::WhiteQueenSide));
  EXPECT_TRUE(rights.Contains(CanStillCastle::BlackKingSide));
  EXPECT_TRUE(rights.Contains(CanStillCastle::BlackQueenSide));
  EXPECT_FALSE(f.board().MoveIsLegal(Square::E1, Square::C1));
  EXPECT_TRUE(f.board().MoveIsLegal(Square::E1, Square::G1));
}

TEST(ChessGameFile, OpenAfterMove200StartsTheRecordAtMoveOne) {
  FormFixture f;
  MoveInfo start;
  ASSERT_TRUE(f.board().SetUpPosition(start, 200, false));
  ASSERT_TRUE(f.board().Move(Square::E7, Square::E5));
  ASSERT_EQ(f.board().CurrentMove(), 201);
  WriteFile(f.Path("game.chs"), "newgame\n");
  ASSERT_TRUE(f.form.OpenGameFrom(QString::fromStdString(f.Path("game.chs"))));
  EXPECT_EQ(f.board().CurrentMove(), 1);
  EXPECT_EQ(f.board().FirstMove(), 1);
  EXPECT_TRUE(f.board().WhiteToMove());
  EXPECT_EQ(f.board().Position(), kStartPosition);
}

// Opens files with the file-system identity of an unprivileged user on this
// thread only: for root, setfsuid also drops the capability to read any file,
// so a test run as root (as CI runs) still meets a refused open.
class UnprivilegedFileAccess {
 public:
  static constexpr uid_t kNobody = 65534;
  UnprivilegedFileAccess() : m_previous(uid_t(::setfsuid(kNobody))) {}
  ~UnprivilegedFileAccess() { ::setfsuid(m_previous); }
  // setfsuid reports no failure: ask for the identity now in force.
  static bool InForce() { return uid_t(::setfsuid(uid_t(-1))) == kNobody; }

 private:
  uid_t m_previous;
};

// A file that cannot be read is reported, and the game on the board stays.
TEST(ChessGameFile, UnreadableFileIsReportedAndTheGameStays) {
  FormFixture f;
  f.Drag(Square::E2, Square::E4);
  const std::string played = f.board().Position();
  std::filesystem::create_directory(f.Path("folder.chs"));
  WriteFile(f.Path("locked.chs"), "newgame\n");
  std::filesystem::permissions(f.Path("locked.chs"), std::filesystem::perms::none);
  // Only the file's own mode may refuse the unprivileged reader, not the folder on the way.
  std::filesystem::permissions(f.Path(""), std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
  struct Case {
    const char* name;
    std::string path;
    const char* reason;
    bool unprivileged;
  };
  const Case cases[] = {
      {"missing", f.Path("none.chs"), "No such file", false},
      {"folder", f.Path("folder.chs"), "Is a directory", false},
      // A plain file whose first read fails (nothing is mapped at address 0);
      // the reason may differ between kernels.
      {"read error", "/proc/self/mem", "", false},
      {"no read permission", f.Path("locked.chs"), "Permission denied", true},
  };
  for (const Case& c : cases) {
    f.dialogs.messages.clear();
    f.dialogs.icons.clear();
    bool opened;
    if (c.unprivileged && geteuid() == 0) {
      UnprivilegedFileAccess nobody;
      ASSERT_TRUE(UnprivilegedFileAccess::InForce()) << "cannot take an unprivileged file identity";
      opened = f.form.OpenGameFrom(QString::fromStdString(c.path));
    } else {
      opened = f.form.OpenGameFrom(QString::fromStdString(c.path));
    }
    EXPECT_FALSE(opened) << c.name;
    EXPECT_EQ(f.board().Position(), played) << c.name;
    EXPECT_FALSE(f.board().WhiteToMove()) << c.name;
    EXPECT_EQ(f.ListLines(), QStringList{"1. E2-E4"}) << c.name;
    ASSERT_EQ(f.dialogs.messages.size(), 1) << c.name;
    EXPECT_TRUE(f.dialogs.messages[0].startsWith("Error: ")) << c.name;
    EXPECT_TRUE(f.dialogs.messages[0].contains(c.reason)) << c.name << ": " << f.dialogs.messages[0].toStdString();
    EXPECT_EQ(f.dialogs.icons, std::vector<MessageIcon>{MessageIcon::Critical}) << c.name;
  }
}

// The real message boxes: an error shows the critical icon, a notice the
// information icon.
TEST(ChessMessageBoxes, ErrorsShowTheCriticalIcon) {
  QtChessDialogs dialogs;
  ManualTime clock;
  TempDir dir;
  TForm1 form(nullptr, &dialogs, &clock);
  form.show();
  struct Case {
    const char* name;
    std::function<void()> act;
    QMessageBox::Icon icon;
    QString caption;
  };
  const Case cases[] = {
      {"open fails", [&] { form.OpenGameFrom(QString::fromStdString(dir.Path() + "/none.chs")); },
       QMessageBox::Critical, "Error"},
      {"save fails", [&] { form.SaveGameTo(QString::fromStdString(dir.Path() + "/no/such/folder.chs")); },
       QMessageBox::Critical, "Error"},
      {"about", [&] { form.About1Click(); }, QMessageBox::Information, "About Pawnix!"},
  };
  for (const Case& c : cases) {
    QMessageBox::Icon seen = QMessageBox::NoIcon;
    QString caption;
    // Looks for the box from inside its own event loop, then closes it.
    QTimer watcher;
    int looks = 0;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        seen = box->icon();
        caption = box->windowTitle();
        box->accept();
      } else if (++looks > 500) {
        watcher.stop();
      }
    });
    watcher.start(10);
    c.act();
    watcher.stop();
    EXPECT_EQ(seen, c.icon) << c.name;
    EXPECT_EQ(caption, c.caption) << c.name;
  }
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Saving over a file keeps its permissions, so a private game stays
// private; a new file gets 0666 under the user's umask. Both the game and
// the move list are saved this way.
TEST(ChessGameFile, SavingKeepsTheModeOfTheFile) {
  FormFixture f;
  f.Drag(Square::E2, Square::E4);
  struct Save {
    const char* name;
    std::function<bool(const QString&)> save;
  };
  const Save saves[] = {
      {"game", [&](const QString& path) { return f.form.SaveGameTo(path); }},
      {"moves", [&](const QString& path) { return f.form.SaveMovesTo(path); }},
  };
  struct Case {
    const char* name;
    mode_t existing;  // 0: no file yet
    mode_t umask;
    mode_t expected;
  } cases[] = {
      {"over a private file", 0600, 022, 0600},
      {"over a group-readable file", 0640, 077, 0640},
      {"over a file others may read", 0644, 077, 0644},
      {"a new file, umask 022", 0, 022, 0644},
      {"a new file, umask 077", 0, 077, 0600},
      {"a new file, umask 002", 0, 002, 0664},
  };
  for (const Save& s : saves) {
    for (const Case& c : cases) {
      const std::string path = f.Path((std::string(s.name) + "-" + c.name).c_str());
      if (c.existing) {
        WriteFile(path, "old\n");
        ASSERT_EQ(::chmod(path.c_str(), c.existing), 0);
      }
      const mode_t saved = ::umask(c.umask);
      const bool ok = s.save(QString::fromStdString(path));
      ::umask(saved);
      ASSERT_TRUE(ok) << s.name << ", " << c.name;
      EXPECT_NE(ReadFile(path), "old\n") << s.name << ", " << c.name;
      EXPECT_EQ(ModeOf(path), c.expected) << std::oct << s.name << ", " << c.name;
    }
  }
  // Nothing left behind but the saved files.
  EXPECT_EQ(size_t(std::distance(std::filesystem::directory_iterator(f.dir.Path()), {})), 2 * std::size(cases));
}

// A save whose name is the user's link writes the file the link leads to and
// leaves the link; a link another user could have made or changed (theirs,
// in a sticky folder open to all) and a name that leads to a FIFO refuse the
// save with a message and change nothing. Both the game and the move list.
TEST(ChessGameFile, SavingFollowsOnlyTheUsersOwnLinks) {
  FormFixture f;
  f.Drag(Square::E2, Square::E4);
  struct Save {
    const char* name;
    std::function<bool(const QString&)> save;
    std::string contents;
  };
  const Save saves[] = {
      {"game", [&](const QString& path) { return f.form.SaveGameTo(path); }, f.board().Position() + "\n"},
      {"moves", [&](const QString& path) { return f.form.SaveMovesTo(path); }, "1. E2-E4\n"},
  };
  enum class Name { kPlain, kOwnLink, kOthersLinkInSticky, kFifo };
  struct Case {
    const char* name;
    Name kind;
    const char* refusal;  // nullptr: saved
  } cases[] = {
      {"plain file", Name::kPlain, nullptr},
      {"the user's own link", Name::kOwnLink, nullptr},
      {"another user's link in a sticky folder", Name::kOthersLinkInSticky,
       "is a symbolic link that another user could have made or changed"},
      {"a FIFO", Name::kFifo, "is not a regular file"},
  };
  constexpr uid_t kOther = 65534;
  for (const Save& s : saves) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(s.name) + ", " + c.name);
      const std::string folder = f.Path((std::string(s.name) + "-" + std::to_string(int(c.kind))).c_str());
      ASSERT_TRUE(std::filesystem::create_directory(folder));
      const std::string name = folder + "/saved", target = folder + "/target";
      WriteFile(target, "old\n");
      std::unique_ptr<FifoGuard> fifo;
      std::string linkFolder = folder;
      switch (c.kind) {
        case Name::kPlain:
          WriteFile(name, "old\n");
          break;
        case Name::kOwnLink:
          ASSERT_EQ(::symlink("target", name.c_str()), 0);
          break;
        case Name::kOthersLinkInSticky:
          if (::geteuid() != 0) {
            std::cout << "[ SKIPPED  ] " << c.name << ": another user's link needs root to make\n";
            continue;
          }
          linkFolder = folder + "/open";
          ASSERT_TRUE(std::filesystem::create_directory(linkFolder));
          ASSERT_EQ(::chmod(linkFolder.c_str(), 01777), 0);
          ASSERT_EQ(::symlink(target.c_str(), (linkFolder + "/saved").c_str()), 0);
          ASSERT_EQ(::lchown((linkFolder + "/saved").c_str(), kOther, kOther), 0);
          break;
        case Name::kFifo:
          fifo = std::make_unique<FifoGuard>(name);
          ASSERT_TRUE(fifo->Made());
          break;
      }
      const std::string path = linkFolder + "/saved";
      f.dialogs.messages.clear();
      bool ok = false;
      auto save = [&] { ok = s.save(QString::fromStdString(path)); };
      if (fifo) {
        ASSERT_TRUE(fifo->FinishesHere(save)) << "the save waited for a reader";
      } else {
        save();
      }
      if (!c.refusal) {
        EXPECT_TRUE(ok);
        EXPECT_TRUE(f.dialogs.messages.isEmpty()) << f.dialogs.messages.join("\n").toStdString();
        EXPECT_EQ(ReadFile(path), s.contents);
      } else {
        EXPECT_FALSE(ok);
        EXPECT_EQ(f.dialogs.messages.size(), 1);
        EXPECT_TRUE(f.dialogs.messages.join("\n").contains(c.refusal)) << f.dialogs.messages.join("\n").toStdString();
        EXPECT_EQ(ReadFile(target), "old\n");
      }
      struct stat st {};
      ASSERT_EQ(::lstat(path.c_str(), &st), 0);
      switch (c.kind) {
        case Name::kPlain:
          EXPECT_TRUE(S_ISREG(st.st_mode));
          break;
        case Name::kOwnLink:
        case Name::kOthersLinkInSticky:
          EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";
          EXPECT_EQ(ReadFile(target), c.refusal ? "old\n" : s.contents);
          break;
        case Name::kFifo:
          EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO was replaced";
          break;
      }
      // No temporary file is left beside the name or the file it leads to.
      for (const std::string& where : {folder, linkFolder})
        for (const auto& e : std::filesystem::directory_iterator(where))
          EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
  }
}

// The real game-end box after a mate: its text is short, and the box is still
// as wide as its title needs in the title bar (the title in a bold
// application font beside three title-bar buttons).
TEST(ChessMessageBoxes, MateBoxShowsItsWholeTitle) {
  QtChessDialogs dialogs;
  ManualTime clock;
  TForm1 form(nullptr, &dialogs, &clock);
  form.show();
  QString title, text;
  int width = 0, need = 0;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    title = box->windowTitle();
    text = box->text();
    width = box->width();
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int button = std::max(16, box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box));
    need = QFontMetrics(bold).horizontalAdvance(title) + 3 * button;
    box->accept();
  });
  watcher.start(10);
  for (auto [from, to] : {std::pair{Square::F2, Square::F3}, {Square::E7, Square::E5}, {Square::G2, Square::G4}})
    ASSERT_TRUE(form.Board().Move(from, to));
  ASSERT_TRUE(form.Board().Move(Square::D8, Square::H4));
  ASSERT_TRUE(WaitFor([&] { return !title.isEmpty(); }, 5000));
  watcher.stop();
  EXPECT_EQ(title, "Pawnix!");
  EXPECT_EQ(text, "Mate!");
  EXPECT_GE(width, need) << "the title needs " << need << " px";
}

TEST(ChessGameFile, MovesAreSavedOnePerLine) {
  FormFixture f;
  f.Drag(Square::E2, Square::E4);
  f.Drag(Square::E7, Square::E5);
  f.dialogs.fileNames = {QString::fromStdString(f.Path("moves.txt"))};
  f.form.Save1Click();
  EXPECT_EQ(ReadFile(f.Path("moves.txt")), "1. E2-E4\n              E7-E5\n");
}

TEST(ChessPrinting, BoardAndMovesPrintToPdf) {
  FormFixture f;
  f.Drag(Square::E2, Square::E4);
  struct Case {
    const char* file;
    void (TForm1::*command)();
  };
  const Case cases[] = {{"board.pdf", &TForm1::Print1Click}, {"moves.pdf", &TForm1::PrintMoves1Click}};
  for (const auto& c : cases) {
    QPrinter& printer = f.form.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(f.Path(c.file)));
    (f.form.*c.command)();
    std::string pdf = ReadFile(f.Path(c.file));
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-") << c.file;
    EXPECT_NE(pdf.find("/Type /Page"), std::string::npos) << c.file;
  }
  EXPECT_EQ(f.dialogs.printDialogs, 2);

  // A cancelled print dialog prints nothing.
  f.dialogs.printAccepted = false;
  f.form.Printer().setOutputFileName(QString::fromStdString(f.Path("none.pdf")));
  f.form.Print1Click();
  EXPECT_FALSE(std::filesystem::exists(f.Path("none.pdf")));
  f.form.PrintSetup1Click();
  EXPECT_EQ(f.dialogs.pageSetups, 1);
}

TEST(ChessMoveList, ClickGoesToThePositionAfterThatMove) {
  FormFixture f;
  ASSERT_TRUE(f.board().Move(Square::E2, Square::E4));
  ASSERT_TRUE(f.board().Move(Square::E7, Square::E5));
  ASSERT_TRUE(f.board().Move(Square::G1, Square::F3));
  ASSERT_EQ(f.form.MoveList()->count(), 3);
  struct Case {
    int row, moveNumber;
    bool whiteToMove;
  };
  for (const Case& c : {Case{0, 1, false}, Case{1, 2, true}, Case{2, 2, false}, Case{0, 1, false}}) {
    f.form.ListBox1Click(c.row);
    EXPECT_EQ(f.board().CurrentMove(), c.moveNumber) << c.row;
    EXPECT_EQ(f.board().WhiteToMove(), c.whiteToMove) << c.row;
  }
  f.form.ListBox1Click(1);
  EXPECT_EQ(f.board().PieceAt(Square::E5), 'p');
  EXPECT_EQ(f.board().PieceAt(Square::G1), 'N');
}

TEST(ChessMoveList, FollowsTheNewestMove) {
  FormFixture f;
  QListWidget* list = f.form.MoveList();
  // An open game of 22 half-moves: more lines than the list shows at once.
  const std::pair<Square, Square> game[] = {
      {Square::E2, Square::E4}, {Square::E7, Square::E5}, {Square::G1, Square::F3}, {Square::B8, Square::C6},
      {Square::F1, Square::B5}, {Square::A7, Square::A6}, {Square::B5, Square::A4}, {Square::G8, Square::F6},
      {Square::E1, Square::G1}, {Square::F8, Square::E7}, {Square::F1, Square::E1}, {Square::B7, Square::B5},
      {Square::A4, Square::B3}, {Square::D7, Square::D6}, {Square::C2, Square::C3}, {Square::E8, Square::G8},
      {Square::H2, Square::H3}, {Square::C6, Square::B8}, {Square::D2, Square::D4}, {Square::B8, Square::D7},
      {Square::C3, Square::C4}, {Square::C7, Square::C6},
  };
  for (auto [from, to] : game) {
    ASSERT_TRUE(f.board().Move(from, to)) << SquareName(from) << SquareName(to);
    QApplication::processEvents();
    QListWidgetItem* newest = list->item(list->count() - 1);
    ASSERT_NE(newest, nullptr);
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(newest)))
        << "line " << list->count() << " out of sight";
  }
  ASSERT_EQ(list->count(), 22);
  EXPECT_FALSE(list->viewport()->rect().contains(list->visualItemRect(list->item(0))));
}

TEST(ChessMoveList, RecordStartingWithBlackMapsEachLine) {
  FormFixture f;
  MoveInfo start;  // the start position, black to move at move 5
  ASSERT_TRUE(f.board().SetUpPosition(start, 5, false));
  ASSERT_TRUE(f.board().Move(Square::E7, Square::E5));
  ASSERT_TRUE(f.board().Move(Square::G1, Square::F3));
  QStringList lines = f.ListLines();
  ASSERT_EQ(lines.size(), 3) << lines.join("|").toStdString();
  ASSERT_TRUE(lines[0].startsWith("5. ")) << lines[0].toStdString();
  struct Case {
    int row, moveNumber;
    bool whiteToMove;
    char e5;
  };
  for (const Case& c : {Case{0, 5, false, ' '}, Case{1, 6, true, 'p'}, Case{2, 6, false, 'p'}}) {
    f.form.ListBox1Click(c.row);
    EXPECT_EQ(f.board().CurrentMove(), c.moveNumber) << c.row;
    EXPECT_EQ(f.board().WhiteToMove(), c.whiteToMove) << c.row;
    EXPECT_EQ(f.board().PieceAt(Square::E5), c.e5) << c.row;
  }
}

TEST(ChessGameEnd, MateIsShownAfterTheMoveThenANewGameStarts) {
  FormFixture f;
  for (auto [from, to] : {std::pair{Square::F2, Square::F3}, {Square::E7, Square::E5}, {Square::G2, Square::G4}})
    ASSERT_TRUE(f.board().Move(from, to));
  ASSERT_TRUE(f.board().Move(Square::D8, Square::H4));
  // Still inside the turn of the mating move: nothing shown, no new game yet.
  EXPECT_TRUE(f.form.GameEndPending());
  EXPECT_TRUE(f.dialogs.messages.isEmpty());
  EXPECT_EQ(f.board().PieceAt(Square::H4), 'q');
  EXPECT_EQ(f.form.StatusText(), "Mate");
  ASSERT_TRUE(WaitFor([&] { return !f.form.GameEndPending(); }, 2000));
  EXPECT_EQ(f.dialogs.messages, QStringList{"Pawnix!: Mate!"});
  EXPECT_EQ(f.board().Position(), kStartPosition);
  EXPECT_TRUE(f.form.GameClock(1).Running());
  EXPECT_FALSE(f.form.GameClock(2).Running());
}

TEST(ChessGameEnd, ComputerWaitsWhileAnEndIsPending) {
  FormFixture f;
  // Black (Player 1) is the computer; white takes the last black piece.
  WriteFile(f.Path("bare.chs"), Placement({{Square::A8, 'k'}, {Square::H2, 'r'}, {Square::H1, 'K'}}));
  ASSERT_TRUE(f.form.OpenGameFrom(QString::fromStdString(f.Path("bare.chs"))));
  f.form.Options()->DepthBox()->setValue(1);
  f.form.SetPlayer(1, true);
  f.Drag(Square::H1, Square::H2);
  ASSERT_EQ(f.board().PieceAt(Square::H2), 'K');
  EXPECT_TRUE(f.form.GameEndPending());
  EXPECT_FALSE(f.board().Thinking());
  // The board holds the computer; the players stay as the groups say.
  EXPECT_TRUE(f.board().ComputerPaused());
  EXPECT_TRUE(f.board().ComputerPlaysBlack());
  ASSERT_TRUE(WaitFor([&] { return !f.dialogs.messages.isEmpty(); }, 2000));
  EXPECT_EQ(f.dialogs.messages, QStringList{"Pawnix!: Draw!  Only two kings left."});
  EXPECT_EQ(f.board().Position(), kStartPosition);
  EXPECT_EQ(f.form.StatusText(), "Draw: Only two kings left");
  // White is to move in the new game: the computer keeps waiting.
  Pump(200);
  EXPECT_EQ(f.board().Position(), kStartPosition);
}

// Two computers play a game to its end in milliseconds: after the box the
// next game waits for the user, who can change the players, ask for the
// next game with New Game, or quit.
TEST(ChessGameEnd, TwoComputersWaitForTheUserAfterAnEnd) {
  FormFixture f;
  f.form.Options()->DepthBox()->setValue(1);
  f.form.SetPlayer(1, true);
  f.form.SetPlayer(2, true);
  auto ends = [&] { return f.dialogs.messages.size(); };
  ASSERT_TRUE(WaitFor([&] { return ends() == 1; }, 60000)) << f.form.StatusText().toStdString();
  EXPECT_FALSE(WaitFor([&] { return ends() > 1 || f.board().Thinking(); }, 1000)) << "the next game played itself";
  EXPECT_EQ(ends(), 1);
  EXPECT_EQ(f.board().Position(), kStartPosition);
  EXPECT_TRUE(f.board().ComputerPaused());

  // New Game: the computers play it, and wait again after its end.
  f.form.New1Click();
  ASSERT_TRUE(WaitFor([&] { return ends() == 2; }, 60000));
  EXPECT_FALSE(WaitFor([&] { return ends() > 2 || f.board().Thinking(); }, 1000));

  // A person takes black: the computer opens as white and waits for black.
  f.form.SetPlayer(1, false);
  EXPECT_FALSE(f.board().ComputerPlaysBlack());
  EXPECT_TRUE(f.board().ComputerPlaysWhite());
  ASSERT_TRUE(WaitFor([&] { return !f.board().WhiteToMove(); }, 10000));
  EXPECT_FALSE(WaitFor([&] { return f.board().WhiteToMove() || f.board().Thinking(); }, 300));
  EXPECT_EQ(ends(), 2);
}

// Back takes a move back while the computer plays the other side: the
// computer waits at the earlier position until the user moves there.
TEST(ChessComputer, BackTakesAMoveBackWhileTheComputerPlays) {
  struct Case {
    const char* name;
    bool computerWhite;
    const char* back;  // the action pressed
    Square from, to;   // the user's move, then another from the earlier position
    Square otherFrom, otherTo;
  };
  const Case cases[] = {
      {"computer black, menu", false, "Back1", Square::E2, Square::E4, Square::D2, Square::D4},
      {"computer black, toolbar", false, "toolBack1", Square::E2, Square::E4, Square::D2, Square::D4},
      {"computer white, menu", true, "Back1", Square::G8, Square::F6, Square::B8, Square::C6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormFixture f;
    f.form.Options()->DepthBox()->setValue(1);
    const bool userWhite = !c.computerWhite;
    f.form.SetPlayer(c.computerWhite ? 2 : 1, true);
    auto userToMove = [&] { return f.board().WhiteToMove() == userWhite && !f.board().Thinking(); };
    // The computer's first move when it is white, the user's move and its answer.
    ASSERT_TRUE(WaitFor(userToMove, 10000));
    const std::string earlier = f.board().Position();
    const int earlierMove = f.board().CurrentMove();
    f.Drag(c.from, c.to);
    ASSERT_EQ(f.board().PieceAt(c.from), ' ');
    ASSERT_TRUE(WaitFor(userToMove, 10000)) << "the computer answers";
    const int recordLines = f.form.MoveList()->count();

    QAction* back = f.form.findChild<QAction*>(c.back);
    ASSERT_NE(back, nullptr);
    back->trigger();  // the computer's move is taken back: its turn, held
    EXPECT_FALSE(WaitFor([&] { return f.board().Thinking() || f.board().WhiteToMove() == userWhite; }, 500));
    back->trigger();  // the user's move is taken back
    EXPECT_EQ(f.board().Position(), earlier);
    EXPECT_EQ(f.board().CurrentMove(), earlierMove);
    EXPECT_EQ(f.board().WhiteToMove(), userWhite);
    EXPECT_FALSE(WaitFor([&] { return f.board().Thinking() || f.board().Position() != earlier; }, 500));
    EXPECT_EQ(f.form.MoveList()->count(), recordLines);

    // Another move there: the computer answers it.
    f.Drag(c.otherFrom, c.otherTo);
    ASSERT_EQ(f.board().PieceAt(c.otherFrom), ' ');
    EXPECT_TRUE(WaitFor(userToMove, 10000)) << "the computer answers";
    EXPECT_NE(f.board().PieceAt(c.from), ' ');
    EXPECT_EQ(f.form.MoveList()->count(), recordLines);
  }
}

// Stepping forward to where the game stood lets it go on, by Forward and by
// the move list's last line.
TEST(ChessComputer, SteppingToTheEndLetsTheGameGoOn) {
  const std::function<void(TForm1&)> toTheEnd[] = {
      [](TForm1& form) { form.Action("Forward1")->trigger(); },
      [](TForm1& form) { form.ListBox1Click(form.MoveList()->count() - 1); },
  };
  for (const auto& step : toTheEnd) {
    FormFixture f;
    f.form.Options()->DepthBox()->setValue(10);
    f.form.SetPlayer(1, true);
    f.Drag(Square::E2, Square::E4);
    ASSERT_TRUE(f.board().Thinking());
    f.form.Action("Back1")->trigger();  // back while it thinks
    EXPECT_EQ(f.board().Position(), kStartPosition);
    EXPECT_FALSE(WaitFor([&] { return f.board().Thinking(); }, 300));
    step(f.form);
    EXPECT_EQ(f.board().PieceAt(Square::E4), 'P');
    EXPECT_TRUE(WaitFor([&] { return f.board().Thinking(); }, 3000));
    f.form.Stop1Click();
  }
}

TEST(ChessComputer, RefusedEngineMoveIsShownOutsideTheBoardCall) {
  FormFixture f;
  ASSERT_TRUE(f.board().OnEngineError);
  f.board().OnEngineError(TChessBoard::kIllegalEngineMoveText, TChessBoard::kIllegalEngineMoveCaption);
  EXPECT_TRUE(f.dialogs.messages.isEmpty());
  ASSERT_TRUE(WaitFor([&] { return !f.dialogs.messages.isEmpty(); }, 2000));
  EXPECT_EQ(f.dialogs.messages, QStringList{"Error: Engine tried to perform Illegal Move"});
  EXPECT_EQ(f.dialogs.icons, std::vector<MessageIcon>{MessageIcon::Warning});
}

// "Stop" holds the computer in the board, the one place that decides whether
// it starts; the players stay as the groups say, and what lifts the hold
// (a move, a new game or position, a change of the players) starts it again.
TEST(ChessComputer, StopHoldsTheComputerUntilTheGameOrThePlayersChange) {
  struct Case {
    const char* name;
    bool bothComputer;
    std::function<void(FormFixture&)> lift;
  };
  const Case cases[] = {
      {"new game", false, [](FormFixture& f) { f.form.New1Click(); }},
      {"players changed", false, [](FormFixture& f) { f.form.SetPlayer(1, true); }},
      {"game opened", false,
       [](FormFixture& f) {
         WriteFile(f.Path("start.chs"), "newgame\n");
         ASSERT_TRUE(f.form.OpenGameFrom(QString::fromStdString(f.Path("start.chs"))));
       }},
      {"human move", true, [](FormFixture& f) { f.Drag(Square::E2, Square::E4); }},
  };
  for (const Case& c : cases) {
    FormFixture f;
    f.form.Options()->DepthBox()->setValue(10);
    f.form.SetPlayer(2, true);  // the computer plays white, who is to move
    if (c.bothComputer) f.form.SetPlayer(1, true);
    ASSERT_TRUE(WaitFor([&] { return f.board().Thinking(); }, 3000)) << c.name;
    f.form.Stop1Click();
    EXPECT_FALSE(f.board().Thinking()) << c.name;
    EXPECT_TRUE(f.board().ComputerPaused()) << c.name;
    EXPECT_TRUE(f.board().ComputerPlaysWhite()) << c.name;
    Pump(300);
    EXPECT_FALSE(f.board().Thinking()) << c.name;
    EXPECT_EQ(f.board().Position(), kStartPosition) << c.name;

    c.lift(f);
    EXPECT_FALSE(f.board().ComputerPaused()) << c.name;
    EXPECT_TRUE(WaitFor([&] { return f.board().Thinking(); }, 3000)) << c.name;
    f.form.Stop1Click();
  }
}

TEST(ChessComputer, DepthOneGamePlaysToItsFirstEnd) {
  FormFixture f;
  f.form.Options()->DepthBox()->setValue(1);
  ASSERT_EQ(f.board().SearchDepth(), 1);
  f.form.SetPlayer(1, true);
  f.form.SetPlayer(2, true);
  bool ended = WaitFor(
      [&] {
        return !f.dialogs.messages.isEmpty() ||
               f.form.StatusText() == QString(TChessBoard::kRecordFullText);
      },
      120000);
  ASSERT_TRUE(ended) << "status " << f.form.StatusText().toStdString() << " move " << f.board().CurrentMove();
  for (const QString& m : f.dialogs.messages) EXPECT_FALSE(m.contains("Illegal Move")) << m.toStdString();
  if (!f.dialogs.messages.isEmpty()) {
    EXPECT_TRUE(f.dialogs.messages[0].startsWith("Pawnix!: Draw!") || f.dialogs.messages[0] == "Pawnix!: Mate!")
        << f.dialogs.messages[0].toStdString();
  }
}

TEST(ChessOptions, OrientationStaysInStepEverywhere) {
  FormFixture f;
  TForm2* options = f.form.Options();
  QAction* menu = f.form.Action("Whiteontop1");
  auto check = [&](bool turned) {
    EXPECT_EQ(f.form.BoardView()->WhiteOnTop(), turned);
    EXPECT_EQ(menu->isChecked(), turned);
    EXPECT_EQ(options->WhiteOnTopBox()->isChecked(), turned);
    // The white player's group sits on white's side.
    EXPECT_EQ(f.form.PlayerGroup(2)->y() < f.form.PlayerGroup(1)->y(), turned);
  };
  check(false);
  f.form.Whiteontop1Click();
  check(true);
  options->WhiteOnTopBox()->click();
  check(false);
  options->WhiteOnTopBox()->click();
  check(true);
  f.form.Action("toolWhiteontop1")->trigger();
  check(false);
  f.form.Options1Click();
  EXPECT_TRUE(options->isVisible());
  check(false);
}

TEST(ChessOptions, ColoursPieceSetsLinesAndDepth) {
  FormFixture f;
  TForm2* options = f.form.Options();
  TChessBoardView* view = f.form.BoardView();
  f.form.DarkColorButton()->Accept(QColor(Qt::red));
  EXPECT_EQ(view->SquareColorDark(), QColor(Qt::red));
  f.form.LightColorButton()->Accept(QColor(Qt::yellow));
  EXPECT_EQ(view->SquareColorLight(), QColor(Qt::yellow));

  f.dialogs.colours = {QColor(Qt::blue), QColor(Qt::green)};
  options->Button2Click();
  EXPECT_EQ(view->SquareColorLight(), QColor(Qt::blue));
  EXPECT_EQ(f.form.LightColorButton()->Color(), QColor(Qt::blue));
  options->Button3Click();
  EXPECT_EQ(view->SquareColorDark(), QColor(Qt::green));
  EXPECT_EQ(f.form.DarkColorButton()->Color(), QColor(Qt::green));
  options->Button3Click();  // cancelled
  EXPECT_EQ(view->SquareColorDark(), QColor(Qt::green));

  const std::pair<int, int> sets[] = {{2, 36}, {1, 32}, {0, 40}};
  for (auto [index, size] : sets) {
    options->PieceSetBox()->setCurrentIndex(index);
    EXPECT_EQ(view->PieceSize(), size) << index;
  }
  options->BoardLinesBox()->click();
  EXPECT_TRUE(view->BoardLines());
  // The box offers the board's range and shows the depth the board uses.
  EXPECT_EQ(options->DepthBox()->minimum(), TChessBoard::kMinSearchDepth);
  EXPECT_EQ(options->DepthBox()->maximum(), TChessBoard::kMaxSearchDepth);
  const std::pair<int, int> depths[] = {{0, 1}, {12, 10}, {5, 5}};
  for (auto [value, depth] : depths) {
    options->DepthBox()->setValue(value);
    EXPECT_EQ(f.board().SearchDepth(), depth) << value;
    EXPECT_EQ(options->DepthBox()->value(), depth) << value;
  }
}
