#include "chess/ui/MainForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "chess/ui/ChessBoardView.h"
#include "chess/ui/ChessDialogs.h"
#include "chess/ui/ColorGridButton.h"
#include "chess/ui/OptionsForm.h"
#include "chess/ui/PieceSets.h"
#include "chess/ui/ReplaceFile.h"

namespace {

constexpr size_t kMaxGameFileBytes = 64 * 1024;
constexpr int kClientWidth = 570;
constexpr int kClientHeight = 372;

// Castling rights that the placement still allows: king and rook on their squares.
CastleSet CastlingThePlacementAllows(const char* board, CastleSet rights) {
  auto at = [board](Square s) { return board[SquareIndex(s)]; };
  struct Need {
    CanStillCastle right;
    Square king, rook;
    char kingChar, rookChar;
  };
  const Need needs[] = {
      {CanStillCastle::WhiteKingSide, Square::E1, Square::H1, 'K', 'R'},
      {CanStillCastle::WhiteQueenSide, Square::E1, Square::A1, 'K', 'R'},
      {CanStillCastle::BlackKingSide, Square::E8, Square::H8, 'k', 'r'},
      {CanStillCastle::BlackQueenSide, Square::E8, Square::A8, 'k', 'r'},
  };
  for (const auto& n : needs)
    if (at(n.king) != n.kingChar || at(n.rook) != n.rookChar) rights.Exclude(n.right);
  return rights;
}

// A file name as the file system wants it.
std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Text of the board and of the system (file names, error reasons) for the window.
QString LocalText(const std::string& text) { return QString::fromLocal8Bit(text.data(), qsizetype(text.size())); }

// The head of a game file (only the placement matters, so a huge file is not
// read whole). False with a reason when it is no plain file or cannot be read.
bool ReadGameFile(const std::string& path, std::string& text, std::string& error) {
  text.clear();
  // Non-blocking, so that opening a pipe by mistake cannot hang the window.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  auto fail = [&](int err) {
    error = std::strerror(err);
    if (fd >= 0) ::close(fd);
    return false;
  };
  if (fd < 0) return fail(errno);
  struct stat st{};
  if (::fstat(fd, &st) != 0) return fail(errno);
  if (S_ISDIR(st.st_mode)) return fail(EISDIR);
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "Not a plain file";
    return false;
  }
  char buf[8192];
  while (text.size() < kMaxGameFileBytes) {
    ssize_t n = ::read(fd, buf, std::min(sizeof buf, kMaxGameFileBytes - text.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

// One half-move further in the record.
void Advance(int& moveNumber, bool& whiteToMove) {
  if (!whiteToMove) ++moveNumber;
  whiteToMove = !whiteToMove;
}

}  // namespace

TForm1::TForm1(QWidget* parent, ChessDialogs* dialogs, const TimeSource* time)
    : QMainWindow(parent),
      m_ownDialogs(dialogs ? nullptr : new QtChessDialogs),
      m_dialogs(dialogs ? dialogs : m_ownDialogs.get()),
      m_time(time ? *time : TimeSource::Steady()),
      Clock1(m_time),
      Clock2(m_time) {
  setWindowTitle("Pawnix! 2.0");
  m_imageSet32 = PieceSets::Render(32);
  m_imageSet36 = PieceSets::Render(36);
  BuildMenus();
  BuildToolbar();
  BuildClient();
  BindBoard();
  Form2 = new TForm2(this, m_dialogs);

  Timer1 = new QTimer(this);
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  Timer1->start();
  // Besides every event the board gets, look now and then whether the computer is due.
  m_computerTimer = new QTimer(this);
  m_computerTimer->setInterval(100);
  connect(m_computerTimer, &QTimer::timeout, this, &TForm1::StartComputerIfDue);
  m_computerTimer->start();

  adjustSize();
  if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

TForm1::~TForm1() {
  m_closing = true;
  // The view and the engine hand-over must not reach the board while it goes away.
  ChessBoard1->SetHooks({});
  m_board.SetEngineWakeup(nullptr);
  m_board.CancelThinking();
  m_board.OnLegalMove = m_board.OnCheck = m_board.OnMate = m_board.OnStaleMate = m_board.OnCastle = nullptr;
  m_board.OnOnlyTwoKingsLeft = m_board.OnThreefoldPosition = nullptr;
  m_board.OnIllegalMove = nullptr;
  m_board.OnRedrawSquare = nullptr;
  m_board.OnRepaint = nullptr;
  m_board.OnStatusText = nullptr;
  m_board.OnEngineError = nullptr;
}

// --- construction ---------------------------------------------------------------

void TForm1::BuildMenus() {
  struct Item {
    const char* menu;  // nullptr: separator
    const char* text;
    const char* name;
    QKeySequence key;
    void (TForm1::*handler)();
  };
  const Item file[] = {
      {"", "&New Game", "New1", QKeySequence("Ctrl+N"), &TForm1::New1Click},
      {"", "&Save Game...", "SaveGame1", {}, &TForm1::SaveGame1Click},
      {"", "&Open Game...", "OpenGame1", {}, &TForm1::OpenGame1Click},
      {nullptr, nullptr, nullptr, {}, nullptr},
      {"", "Save &Moves...", "Save1", {}, &TForm1::Save1Click},
      {nullptr, nullptr, nullptr, {}, nullptr},
      {"", "&Print Chessboard", "Print1", QKeySequence("Ctrl+P"), &TForm1::Print1Click},
      {"", "Print &Moves", "PrintMoves1", {}, &TForm1::PrintMoves1Click},
      {"", "P&rinter Setup...", "PrintSetup1", {}, &TForm1::PrintSetup1Click},
      {nullptr, nullptr, nullptr, {}, nullptr},
      {"", "E&xit", "Exit1", QKeySequence("Ctrl+Q"), &TForm1::Exit1Click},
  };
  const Item edit[] = {
      {"", "&Back", "Back1", QKeySequence("Ctrl+B"), &TForm1::Back1Click},
      {"", "&Forward", "Forward1", QKeySequence("Ctrl+F"), &TForm1::Forward1Click},
      {nullptr, nullptr, nullptr, {}, nullptr},
      {"", "&Stop", "Stop1", {}, &TForm1::Stop1Click},
      {nullptr, nullptr, nullptr, {}, nullptr},
      {"", "&Reverse board", "Whiteontop1", QKeySequence("Ctrl+R"), &TForm1::Whiteontop1Click},
      {"", "&Options...", "Options1", {}, &TForm1::Options1Click},
  };
  auto fill = [this](QMenu* menu, const Item* items, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      if (!items[i].menu) {
        menu->addSeparator();
        continue;
      }
      QAction* a = menu->addAction(items[i].text);
      a->setObjectName(items[i].name);
      if (!items[i].key.isEmpty()) a->setShortcut(items[i].key);
      auto handler = items[i].handler;
      connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    }
  };
  fill(menuBar()->addMenu("&File"), file, std::size(file));
  fill(menuBar()->addMenu("&Edit"), edit, std::size(edit));
  QAction* about = menuBar()->addAction("About...");
  about->setObjectName("About1");
  connect(about, &QAction::triggered, this, &TForm1::About1Click);
  m_reverseAction = Action("Whiteontop1");
  m_reverseAction->setCheckable(true);
}

void TForm1::BuildToolbar() {
  QToolBar* bar = addToolBar("Pawnix! Toolbar");
  bar->setObjectName("Toolbar971");
  bar->setMovable(true);
  bar->setIconSize(QSize(16, 16));
  struct Button {
    const char* hint;
    const char* action;  // nullptr: separator
    QStyle::StandardPixmap icon;
  };
  const Button buttons[] = {
      {"New Game", "New1", QStyle::SP_FileIcon},
      {"Open Game", "OpenGame1", QStyle::SP_DialogOpenButton},
      {"Save Game", "SaveGame1", QStyle::SP_DialogSaveButton},
      {nullptr, nullptr, {}},
      {"Back", "Back1", QStyle::SP_ArrowBack},
      {"Stop", "Stop1", QStyle::SP_MediaStop},
      {"Forward", "Forward1", QStyle::SP_ArrowForward},
      {nullptr, nullptr, {}},
      {"Reverse Board", "Whiteontop1", QStyle::SP_BrowserReload},
  };
  for (const auto& b : buttons) {
    if (!b.action) {
      bar->addSeparator();
      continue;
    }
    QAction* source = Action(b.action);
    QAction* a = bar->addAction(style()->standardIcon(b.icon), b.hint);
    a->setObjectName(QString("tool") + b.action);
    a->setToolTip(b.hint);
    connect(a, &QAction::triggered, source, [source] {
      // The reverse button is a plain button; the menu item carries the check mark.
      source->trigger();
    });
  }
  ColorButton971 = new ColorGridButton("Black Square Color", ColorRefToQColor(0x808080), bar);
  ColorButton971->setObjectName("ColorButton971");
  ColorButton972 = new ColorGridButton("White Square Color", ColorRefToQColor(0xC0C0C0), bar);
  ColorButton972->setObjectName("ColorButton972");
  bar->addWidget(ColorButton971);
  bar->addWidget(ColorButton972);
  connect(ColorButton971, &ColorGridButton::afterAccept, this, [this](const QColor& c) { SetSquareColorDark(c); });
  connect(ColorButton972, &ColorGridButton::afterAccept, this, [this](const QColor& c) { SetSquareColorLight(c); });
}

void TForm1::BuildClient() {
  auto* client = new QWidget(this);
  client->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client);

  ChessBoard1 = new TChessBoardView(client);
  ChessBoard1->setObjectName("ChessBoard1");
  ChessBoard1->move(0, 0);
  QFont coords("DejaVu Sans");
  coords.setPixelSize(9);
  ChessBoard1->SetCoordFont(coords, Qt::white);

  auto group = [this, client](const char* title, const char* name, int which) {
    auto* box = new QGroupBox(title, client);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(0);
    const char* items[2] = {"Human", "Computer"};
    for (int i = 0; i < 2; ++i) {
      auto* radio = new QRadioButton(items[i], box);
      radio->setObjectName(QString(name) + items[i]);
      layout->addWidget(radio);
      m_players[which][i] = radio;
    }
    m_players[which][0]->setChecked(true);
    connect(m_players[which][1], &QRadioButton::toggled, this, [this](bool) {
      ApplyPlayers();  // the board lifts a hold when the players change
      StartComputerIfDue();
    });
    box->resize(186, 58);
    return box;
  };
  RadioGroup1 = group("Player 1", "RadioGroup1", 0);
  RadioGroup2 = group("Player 2", "RadioGroup2", 1);
  PlaceGroups();

  auto clock = [client](const char* name, int x) {
    auto* bevel = new QFrame(client);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bevel->setGeometry(x, 132, 88, 26);
    auto* label = new QLabel("00:00:00", bevel);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPointSize(f.pointSize() + 2);
    f.setBold(true);
    label->setFont(f);
    label->setGeometry(2, 2, 84, 22);
    return label;
  };
  Label1 = clock("Label1", 376);
  Label2 = clock("Label2", 474);

  ListBox1 = new QListWidget(client);
  ListBox1->setObjectName("ListBox1");
  ListBox1->setGeometry(376, 166, 186, 202);
  QFont mono("DejaVu Sans Mono");
  mono.setStyleHint(QFont::Monospace);
  ListBox1->setFont(mono);
  connect(ListBox1, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ListBox1Click(ListBox1->row(item)); });

  statusBar()->setObjectName("StatusBar1");
  statusBar()->setSizeGripEnabled(false);
  // The game's status text is a normal item of the bar: hover hints of menus
  // and buttons show over it as temporary messages and leave it as it was.
  m_statusLabel = new QLabel(statusBar());
  m_statusLabel->setObjectName("StatusText");
  statusBar()->addWidget(m_statusLabel, 1);
}

void TForm1::BindBoard() {
  TChessBoardView::Hooks hooks;
  hooks.boardText = [this] { return std::string(m_board.BoardText() + 1, 64); };
  hooks.moveIsLegal = [this](int from, int to) {
    return m_board.MoveIsLegal(SquareFromIndex(from), SquareFromIndex(to));
  };
  hooks.move = [this](int from, int to) {
    return m_board.Move(SquareFromIndex(from), SquareFromIndex(to));
  };
  hooks.illegalMove = [this](int sq) {
    if (m_board.OnIllegalMove) m_board.OnIllegalMove(&m_board, SquareFromIndex(sq));
  };
  hooks.beforeEvent = [this] { StartComputerIfDue(); };
  ChessBoard1->SetHooks(hooks);

  m_board.OnLegalMove = [this](TChessBoard*, Square, Square to) {
    UpdateMoveList();
    SetStatus(QString("Move %1 : %2").arg(m_board.CurrentMove()).arg(SquareIndex(to)));
    RunClockOfSideToMove();
  };
  m_board.OnCheck = [this](TChessBoard*, Square, Square) { SetStatus("Check"); };
  m_board.OnCastle = [this](TChessBoard*, Square, Square) { SetStatus("Castle"); };
  m_board.OnIllegalMove = [this](TChessBoard*, Square) { SetStatus("Illegal move"); };
  m_board.OnMate = [this](TChessBoard*, Square, Square) { QueueGameEnd("Mate", "Mate!"); };
  m_board.OnStaleMate = [this](TChessBoard*, Square, Square) {
    QueueGameEnd("Draw: Stalemate", "Draw!  Stalemate.");
  };
  m_board.OnThreefoldPosition = [this](TChessBoard*) {
    QueueGameEnd("Draw: 3-Time Repetition of Position", "Draw!  3-time repetition of position.");
  };
  m_board.OnOnlyTwoKingsLeft = [this](TChessBoard*) {
    QueueGameEnd("Draw: Only two kings left", "Draw!  Only two kings left.");
  };
  m_board.OnRedrawSquare = [this](Square) { ChessBoard1->PositionChanged(); };
  m_board.OnRepaint = [this] { ChessBoard1->PositionChanged(); };
  m_board.OnStatusText = [this](const std::string& text) { SetStatus(LocalText(text)); };
  m_board.OnEngineError = [this](const std::string& text, const std::string& caption) {
    QString t = LocalText(text), c = LocalText(caption);
    // Shown once the hand-over has returned, never from inside the board.
    QTimer::singleShot(0, this, [this, t, c] { m_dialogs->Message(this, t, c, MessageIcon::Warning, true); });
  };
  // The engine thread only posts; the result is picked up here on the UI thread.
  m_board.SetEngineWakeup([this] {
    QMetaObject::invokeMethod(this, [this] { m_board.PollEngine(); }, Qt::QueuedConnection);
  });
}

// --- helpers --------------------------------------------------------------------------

QAction* TForm1::Action(const QString& objectName) const { return findChild<QAction*>(objectName); }

QString TForm1::StatusText() const { return m_statusLabel->text(); }

QString TForm1::ClockText(int which) const { return (which == 1 ? Label1 : Label2)->text(); }

void TForm1::SetStatus(const QString& text) { m_statusLabel->setText(text); }

void TForm1::ReportError(const QString& text) { m_dialogs->Message(this, text, "Error", MessageIcon::Critical); }

void TForm1::PlaceGroups() {
  // Black's player (Player 1) sits on black's side of the board.
  bool turned = ChessBoard1 && ChessBoard1->WhiteOnTop();
  (turned ? RadioGroup2 : RadioGroup1)->move(376, 0);
  (turned ? RadioGroup1 : RadioGroup2)->move(376, 64);
}

void TForm1::StartClocksForNewGame() {
  m_whiteClockRunning = true;
  Clock1.Reset();
  Clock2.Reset();
  Clock1.Start();
  Timer1Timer();
}

void TForm1::RunClockOfSideToMove() {
  // Whoever is to move now has the running clock, whatever ran before.
  m_whiteClockRunning = m_board.WhiteToMove();
  (m_whiteClockRunning ? Clock2 : Clock1).Stop();
  (m_whiteClockRunning ? Clock1 : Clock2).Start();
}

void TForm1::QueueGameEnd(const QString& status, const QString& message) {
  SetStatus(status);
  if (m_gameEndPending) return;  // one end per game
  m_gameEndPending = true;
  m_pendingStatus = status;
  m_pendingMessage = message;
  // Raised inside the move: the board must not start the computer when the
  // move completes, and the box and the new game wait until it has completed.
  m_board.PauseComputer();
  QTimer::singleShot(0, this, &TForm1::FinishGameEnd);
}

void TForm1::FinishGameEnd() {
  if (!m_gameEndPending) return;
  m_board.CancelThinking();
  SetStatus(m_pendingStatus);
  m_dialogs->Message(this, m_pendingMessage, "Pawnix!");
  if (m_closing) return;
  m_board.NewGame();
  StartClocksForNewGame();
  m_gameEndPending = false;
  // With nobody at the board the next game would end in a box again at once,
  // for ever: it waits until the user asks for it (New Game, a move, a change
  // of the players). With a person playing it starts as usual.
  if (m_board.ComputerPlaysWhite() && m_board.ComputerPlaysBlack()) m_board.PauseComputer();
  StartComputerIfDue();
}

void TForm1::ApplyPlayers() {
  // The board's players are always the groups' choice; whether the computer
  // may start now is the board's own hold (stop, a game end being shown).
  bool black = m_players[0][1]->isChecked();
  bool white = m_players[1][1]->isChecked();
  if (m_board.ComputerPlaysBlack() != black) m_board.set_ComputerPlaysBlack(black);
  if (m_board.ComputerPlaysWhite() != white) m_board.set_ComputerPlaysWhite(white);
}

void TForm1::StartComputerIfDue() { m_board.CheckComputerTurn(); }

// --- commands -----------------------------------------------------------------------

void TForm1::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (e->spontaneous() || m_whiteClockRunning || Clock1.Running() || Clock2.Running()) return;
  m_whiteClockRunning = true;
  Clock1.Start();
}

void TForm1::closeEvent(QCloseEvent* e) {
  m_closing = true;
  m_board.PauseComputer();
  Form2->hide();
  QMainWindow::closeEvent(e);
}

void TForm1::New1Click() {
  m_gameEndPending = false;
  m_board.CancelThinking();
  m_board.NewGame();
  UpdateMoveList();
  StartClocksForNewGame();
  StartComputerIfDue();
}

void TForm1::SaveGame1Click() {
  QString path = m_dialogs->SaveFileName(this, "Save Game", "Pawnix! Game (*.chs)", "chs");
  if (!path.isEmpty()) SaveGameTo(path);
}

bool TForm1::SaveGameTo(const QString& path) {
  const std::string error = ReplaceFile(LocalPath(path), m_board.Position() + "\n");
  if (!error.empty()) ReportError(LocalText(error));
  return error.empty();
}

void TForm1::OpenGame1Click() {
  QString path = m_dialogs->OpenFileName(this, "Open Game", "Pawnix! Game (*.chs)");
  if (!path.isEmpty()) OpenGameFrom(path);
}

bool TForm1::OpenGameFrom(const QString& path) {
  std::string text, error;
  if (!ReadGameFile(LocalPath(path), text, error)) {
    // The game on the board stays as it is.
    ReportError(QString("Cannot open file %1: %2").arg(path, LocalText(error)));
    return false;
  }
  // The "init"/"newgame" keyword is recognised with its line end.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  m_board.set_PosStr(text);

  // Start a fresh record at the loaded placement: no en-passant square, only
  // the castling rights the placement allows, side to move and number kept.
  MoveInfo info;
  std::memcpy(info.board, m_board.BoardText(), sizeof info.board);
  info.castling = CastlingThePlacementAllows(m_board.BoardText(), m_board.CastlingAllowed());
  info.enPassant = Square::None;
  int moveNumber = m_board.CurrentMove() > TChessBoard::kMaxSetUpMoveNumber ? 1 : m_board.CurrentMove();
  m_board.SetUpPosition(info, moveNumber, m_board.WhiteToMove());
  UpdateMoveList();
  return true;
}

void TForm1::Save1Click() {
  QString path = m_dialogs->SaveFileName(this, "Save Moves", "Plain Text (*.txt)", QString());
  if (!path.isEmpty()) SaveMovesTo(path);
}

bool TForm1::SaveMovesTo(const QString& path) {
  std::string text;
  for (const auto& line : m_board.GetMoveList()) text += line + "\n";
  const std::string error = ReplaceFile(LocalPath(path), text);
  if (!error.empty()) ReportError(LocalText(error));
  return error.empty();
}

void TForm1::Print1Click() {
  if (m_dialogs->PrintDialog(this, m_printer)) PrintChessboard(m_printer);
}

void TForm1::PrintChessboard(QPrinter& printer) {
  QPixmap image = grab();
  QPainter p;
  if (!p.begin(&printer)) {
    ReportError("Printing failed");
    return;
  }
  QRect page = p.viewport();
  QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
  p.drawPixmap(QRect(QPoint(page.x(), page.y()), size), image);
  p.end();
}

void TForm1::PrintMoves1Click() {
  if (m_dialogs->PrintDialog(this, m_printer)) PrintMoves(m_printer);
}

void TForm1::PrintMoves(QPrinter& printer) {
  QStringList lines;
  for (const auto& line : m_board.GetMoveList()) lines << LocalText(line);
  QTextDocument doc;
  QFont mono("DejaVu Sans Mono");
  mono.setStyleHint(QFont::Monospace);
  doc.setDefaultFont(mono);
  doc.setPlainText(lines.join('\n'));
  printer.setDocName(QString());
  doc.print(&printer);
}

void TForm1::PrintSetup1Click() { m_dialogs->PageSetupDialog(this, m_printer); }

void TForm1::Exit1Click() { close(); }

// Stepping back holds the computer (the board's rule); stepping on to where
// the game stood lets it play again at once.
void TForm1::Back1Click() {
  m_board.MoveBackward();
  UpdateMoveList();
  StartComputerIfDue();
}

void TForm1::Forward1Click() {
  m_board.MoveForward();
  UpdateMoveList();
  StartComputerIfDue();
}

void TForm1::Stop1Click() {
  // Held until a move, a new position or a change of the players.
  m_board.PauseComputer();
}

void TForm1::Whiteontop1Click() { SetWhiteOnTop(!ChessBoard1->WhiteOnTop()); }

void TForm1::SetWhiteOnTop(bool on) {
  ChessBoard1->SetWhiteOnTop(on);
  PlaceGroups();
  QSignalBlocker block(m_reverseAction);
  m_reverseAction->setChecked(on);
  if (Form2) Form2->SyncWhiteOnTop(on);
}

void TForm1::SetSquareColorDark(const QColor& c) {
  ChessBoard1->SetSquareColorDark(c);
  ColorButton971->SetColor(c);
}

void TForm1::SetSquareColorLight(const QColor& c) {
  ChessBoard1->SetSquareColorLight(c);
  ColorButton972->SetColor(c);
}

void TForm1::Options1Click() {
  Form2->show();
  Form2->raise();
  Form2->activateWindow();
}

void TForm1::About1Click() {
  m_dialogs->Message(this,
                     "Pawnix! 2.0\nThe chess game\n\nFree to use and pass on.\n"
                     "Pieces drawn from the DejaVu fonts.",
                     "About Pawnix!");
}

void TForm1::SetPlayer(int group, bool computer) {
  if (group < 1 || group > 2) return;
  m_players[group - 1][computer ? 1 : 0]->setChecked(true);
}

void TForm1::UpdateMoveList() {
  std::vector<std::string> lines = m_board.GetMoveList();
  ListBox1->clear();
  for (const auto& line : lines) ListBox1->addItem(LocalText(line));
  // The newest move stays in sight as the list grows.
  if (ListBox1->count() > 0) ListBox1->scrollToItem(ListBox1->item(ListBox1->count() - 1));

  // Half-moves of the record; lines above that count stand for the white half
  // of a record that starts with black to move and lead to the record start.
  int n = m_board.FirstMove();
  bool white = m_board.FirstWhiteToMove();
  size_t halfMoves = 0;
  while ((n < m_board.LastMove() || (n == m_board.LastMove() && white != m_board.LastWhiteToMove())) &&
         halfMoves < lines.size()) {
    Advance(n, white);
    ++halfMoves;
  }
  size_t placeholders = lines.size() - halfMoves;
  m_listTargets.clear();
  n = m_board.FirstMove();
  white = m_board.FirstWhiteToMove();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i >= placeholders) Advance(n, white);  // the position after this line's move
    m_listTargets.push_back({n, white});
  }
}

void TForm1::ListBox1Click(int row) {
  if (row < 0 || static_cast<size_t>(row) >= m_listTargets.size()) return;
  m_board.GotoMove(m_listTargets[static_cast<size_t>(row)].moveNumber,
                   m_listTargets[static_cast<size_t>(row)].whiteToMove);
  StartComputerIfDue();
}

void TForm1::Timer1Timer() {
  Label1->setText(QString::fromStdString(TGameClock::Time2Str(Clock1.TotalTimeElapsed()).substr(0, 8)));
  Label2->setText(QString::fromStdString(TGameClock::Time2Str(Clock2.TotalTimeElapsed()).substr(0, 8)));
}
