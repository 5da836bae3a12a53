#pragma once
#include <QMainWindow>
#include <QPrinter>
#include <memory>
#include <string>
#include <vector>

#include "chess/ChessBoard.h"
#include "chess/ui/GameClock.h"

class ChessDialogs;
class ColorGridButton;
class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QTimer;
class TChessBoardView;
class TForm2;

// The chess program's main window: the board, who plays which side, the move
// list, the two clocks, the menus and the toolbar.
class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // `dialogs` null: the real Qt dialogs. `time` null: the steady clock.
  explicit TForm1(QWidget* parent = nullptr, ChessDialogs* dialogs = nullptr, const TimeSource* time = nullptr);
  ~TForm1() override;

  TChessBoard& Board() { return m_board; }
  TChessBoardView* BoardView() const { return ChessBoard1; }
  TForm2* Options() const { return Form2; }
  QListWidget* MoveList() const { return ListBox1; }
  QString StatusText() const;
  QString ClockText(int which) const;  // 1 white, 2 black
  TGameClock& GameClock(int which) { return which == 1 ? Clock1 : Clock2; }
  QPrinter& Printer() { return m_printer; }
  QAction* Action(const QString& objectName) const;
  ColorGridButton* DarkColorButton() const { return ColorButton971; }
  ColorGridButton* LightColorButton() const { return ColorButton972; }
  QGroupBox* PlayerGroup(int which) const { return which == 1 ? RadioGroup1 : RadioGroup2; }
  bool GameEndPending() const { return m_gameEndPending; }

  // Menu and toolbar commands.
  void New1Click();
  void SaveGame1Click();
  void OpenGame1Click();
  void Save1Click();
  void Print1Click();
  void PrintMoves1Click();
  void PrintSetup1Click();
  void Exit1Click();
  void Back1Click();
  void Forward1Click();
  void Stop1Click();
  void Whiteontop1Click();
  void Options1Click();
  void About1Click();
  void ListBox1Click(int row);
  void Timer1Timer();

  // Who plays: index 0 "Human", 1 "Computer".
  void SetPlayer(int group, bool computer);

  // The one way the board is turned; menu, options check box and the player
  // groups follow it.
  void SetWhiteOnTop(bool on);
  void SetSquareColorDark(const QColor& c);
  void SetSquareColorLight(const QColor& c);

  // File operations behind the dialogs (also for tests).
  bool SaveGameTo(const QString& path);
  bool OpenGameFrom(const QString& path);
  bool SaveMovesTo(const QString& path);
  void PrintChessboard(QPrinter& printer);
  void PrintMoves(QPrinter& printer);

  void UpdateMoveList();

  // Piece sets of the options dialog: cells of 32 and 36 pixels.
  const QImage& ImageSet32() const { return m_imageSet32; }
  const QImage& ImageSet36() const { return m_imageSet36; }

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void BuildMenus();
  void BuildToolbar();
  void BuildClient();
  void BindBoard();
  void SetStatus(const QString& text);
  void StartClocksForNewGame();
  void RunClockOfSideToMove();
  // Game ends run after the move that caused them has completed.
  void QueueGameEnd(const QString& status, const QString& message);
  void FinishGameEnd();
  void StartComputerIfDue();
  void ApplyPlayers();
  void PlaceGroups();
  void ReportError(const QString& text);

  TChessBoard m_board;
  std::unique_ptr<ChessDialogs> m_ownDialogs;
  ChessDialogs* m_dialogs;
  const TimeSource& m_time;
  QPrinter m_printer;
  QImage m_imageSet32, m_imageSet36;

  TChessBoardView* ChessBoard1 = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QGroupBox* RadioGroup2 = nullptr;
  QRadioButton* m_players[2][2] = {};
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QListWidget* ListBox1 = nullptr;
  QLabel* m_statusLabel = nullptr;
  ColorGridButton* ColorButton971 = nullptr;
  ColorGridButton* ColorButton972 = nullptr;
  QAction* m_reverseAction = nullptr;
  QTimer* Timer1 = nullptr;
  QTimer* m_computerTimer = nullptr;
  TForm2* Form2 = nullptr;

  TGameClock Clock1;
  TGameClock Clock2;
  bool m_whiteClockRunning = false;

  // Each move-list line's target: the position after that move.
  struct ListTarget {
    int moveNumber;
    bool whiteToMove;
  };
  std::vector<ListTarget> m_listTargets;

  bool m_gameEndPending = false;
  QString m_pendingStatus, m_pendingMessage;
  bool m_closing = false;
};
