#pragma once
// The chess board model: position, game record, rules and the hooks the view
// and the main window listen to. No toolkit here; the Qt view sits on top.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chess/MoveInfo.h"
#include "chess/Square.h"

class ChessThread;

// Priority of the engine thread; never above normal.
enum class ThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

class TChessBoard {
 public:
  static constexpr int kMaxMoveNumber = 255;   // the record holds move numbers 0..255
  static constexpr int kRecordSize = (kMaxMoveNumber + 1) * 2;
  static constexpr int kMaxSetUpMoveNumber = 200;
  static constexpr int kMinSearchDepth = 1;
  static constexpr int kMaxSearchDepth = 10;
  static constexpr int kDefaultSearchDepth = 3;

  // Texts the board reports through OnEngineError / OnStatusText.
  static constexpr const char* kIllegalEngineMoveText = "Engine tried to perform Illegal Move";
  static constexpr const char* kIllegalEngineMoveCaption = "Error";
  static constexpr const char* kRecordFullText = "End of the game record reached";

  // Events (each called only when set). They always run on the thread that
  // calls the board, which is the UI thread.
  using SquarePairEvent = std::function<void(TChessBoard* sender, Square oldSq, Square newSq)>;
  using NotifyEvent = std::function<void(TChessBoard* sender)>;
  SquarePairEvent OnLegalMove, OnCheck, OnMate, OnStaleMate, OnCastle;
  NotifyEvent OnOnlyTwoKingsLeft, OnThreefoldPosition;
  std::function<void(TChessBoard* sender, Square sq)> OnIllegalMove;  // raised by the view's drag input
  std::function<void(TChessBoard* sender, Square oldSq, Square newSq, char& newPiece)> OnPromotion;
  std::function<void(TChessBoard* sender, Square oldSq, Square newSq, char capturedPiece)> OnCapture;

  // View hooks: one square changed, or everything needs painting.
  std::function<void(Square sq)> OnRedrawSquare;
  std::function<void()> OnRepaint;
  // A short status line for the main window (engine declined, record full).
  std::function<void(const std::string& text)> OnStatusText;
  // The board refused an engine move: show text with caption (UI thread).
  std::function<void(const std::string& text, const std::string& caption)> OnEngineError;

  TChessBoard();
  virtual ~TChessBoard();
  TChessBoard(const TChessBoard&) = delete;
  TChessBoard& operator=(const TChessBoard&) = delete;

  // --- game operations ---
  void NewGame();
  // Plays a move. `promotion` (one of "NBRQnbrq", case ignored) promotes to
  // that piece for this move only and skips OnPromotion; 0 keeps the usual
  // promotion-piece rules.
  bool Move(Square from, Square to, char promotion = 0);
  bool MoveIsLegal(Square from, Square to);
  bool LegalMoveAvailable();
  bool CheckForThreefoldPosition() const;
  bool WhiteInCheckAfter(Square from, Square to) const;
  bool BlackInCheckAfter(Square from, Square to) const;
  bool CheckLegalPawnMove(Square from, Square to) const;
  bool CheckLegalKnightMove(Square from, Square to) const;
  bool CheckLegalBishopMove(Square from, Square to) const;
  bool CheckLegalRookMove(Square from, Square to) const;
  bool CheckLegalQueenMove(Square from, Square to) const;
  bool CheckLegalKingMove(Square from, Square to) const;
  bool MoveBackward();
  bool MoveForward();
  bool GotoMove(int moveNumber, bool whiteToMove);
  MoveInfo GetMove(int moveNumber, bool whiteToMove) const;
  std::vector<std::string> GetMoveList() const;
  bool SetUpPosition(const MoveInfo& info, int moveNumber, bool whiteToMove);
  void DoPromotion(Square sq);

  // --- computer opponent ---
  // Starts the computer on the side to move (when it has a legal move and the
  // position can be searched). Cancels a running search first.
  void MoveNow();
  // Stops a running search and drops its move; returns once Thinking is false.
  void CancelThinking();
  // Called by the view before it handles each input event: starts the
  // computer when it plays the side to move and is neither thinking nor paused.
  void CheckComputerTurn();
  // Picks up a finished engine result on the UI thread and plays it. Returns
  // true when a result was handled. Safe to call at any time.
  bool PollEngine();
  // Blocks (UI thread) until the running search has a result, then PollEngine.
  // For tools and tests; false on timeout or when nothing is thinking.
  bool WaitForEngine(int timeoutMs);
  // Called on the ENGINE thread when a result is ready: it must only post a
  // call of PollEngine to the UI thread (e.g. a queued Qt invocation).
  void SetEngineWakeup(std::function<void()> wakeup);
  // The one hold on the computer: it does not start while paused. The board
  // pauses it after a refused move or a position it cannot play; the owner
  // pauses it for a stop command, while a game end is being shown, and after
  // an end when both players are the computer (the next game waits for the
  // user). A move, a new game or position, or a change of the players lifts
  // the pause. Stepping through the record (GotoMove, MoveBackward,
  // MoveForward) to a position before the record's last pauses the computer
  // too; stepping to the last lifts that pause, and only that one.
  void PauseComputer();
  bool ComputerPaused() const { return FComputerHold != ComputerHold::kNone; }

  // --- properties ---
  bool Thinking() const { return FThinking.load(); }
  const char* BoardText() const { return FBoard; }
  // The square's character; "_" for None (and for values off the board).
  char PieceAt(Square s) const { return SquareIndex(s) <= 64 ? FBoard[SquareIndex(s)] : '_'; }
  const std::string& Position() const { return FPosition; }
  void set_PosStr(const std::string& text);
  bool WhiteToMove() const { return FWhiteToMove; }
  void set_WhiteToMove(bool white);
  Square EnPassant() const { return FEnPassant; }
  void set_EnPassant(Square sq);
  CastleSet CastlingAllowed() const { return FCastlingAllowed; }
  void set_CastlingAllowed(CastleSet c) { FCastlingAllowed = c; }
  int CurrentMove() const { return FCurrentMove; }
  int SearchDepth() const { return FSearchDepth.load(); }
  void set_SearchDepth(int depth);
  bool ComputerPlaysWhite() const { return FComputerPlaysWhite; }
  bool ComputerPlaysBlack() const { return FComputerPlaysBlack; }
  void set_ComputerPlaysWhite(bool on);
  void set_ComputerPlaysBlack(bool on);
  char PromotionPiece() const { return FPromotionPiece; }
  ThreadPriority ThinkingPriority() const { return FThinkingPriority; }
  void set_ThinkingPriority(ThreadPriority p);
  int FirstMove() const { return FFirstMove; }
  bool FirstWhiteToMove() const { return FFirstWhiteToMove; }
  int LastMove() const { return FLastMove; }
  bool LastWhiteToMove() const { return FLastWhiteToMove; }

  // --- square arithmetic ---
  static int XPos(Square s) { return SquareFile(s); }
  static int YPos(Square s) { return SquareRank(s); }
  static Square MouseToSquare(int file, int rank) { return SquareAt(file, rank); }
  int ColorOfPiece(Square s) const { return ColorOfPieceChar(PieceAt(s)); }
  static int ColorOfPieceChar(char c);
  static int ColorOfSquare(Square s);

 protected:
  // Hooks for derived classes; the board raises the events directly and never calls these.
  virtual void Capture(Square, Square, char) {}
  virtual void Castle(Square, Square) {}
  virtual void Check(Square, Square) {}
  virtual void IllegalMove(Square) {}
  virtual void LegalMove(Square, Square) {}
  virtual void Mate(Square, Square) {}
  virtual void OnlyTwoKingsLeft() {}
  virtual void Promotion(Square, Square, char& newPiece);
  virtual void StaleMate(Square, Square) {}
  virtual void ThreefoldPosition() {}

 private:
  static int RecordIndex(int moveNumber, bool white) { return moveNumber * 2 + (white ? 0 : 1); }
  bool InRecord(int moveNumber, bool white) const;
  bool RulesAllow(Square from, Square to) const;  // legality without the thinking/threefold gates
  bool AnyLegalMove() const;
  bool KingAttackedAfter(bool whiteKing, Square from, Square to) const;
  bool EnPassantUsable() const;
  bool IsEnPassantCapture(Square from, Square to) const;
  bool CanCastle(bool white, bool kingSide) const;
  bool SameForRepetition(const MoveInfo& a, const MoveInfo& b, bool whiteToMove) const;
  bool EnPassantCapturePossible(const MoveInfo& e, bool whiteToMove) const;
  void StoreCurrent(MoveInfo& entry) const;
  void StoreRecordPosition();
  void RefreshPosition();
  void Redraw(Square s);
  void Repaint();
  void Status(const std::string& text);
  void PlacePiece(Square s, char piece);
  bool ComputerToMove() const;
  std::string WhyEngineCannotSearch() const;
  bool RecordFull() const;

  char FBoard[kBoardTextSize];
  CastleSet FCastlingAllowed = CastleSet::All();
  std::atomic<int> FSearchDepth{kDefaultSearchDepth};
  Square FEnPassant = Square::None;
  MoveInfo FHistory[kRecordSize];
  char FPromotionPiece = 'q';
  int FCurrentMove = 1;
  std::string FPosition;
  bool FWhiteToMove = true;
  bool FComputerPlaysWhite = false;
  bool FComputerPlaysBlack = false;
  int FFirstMove = 1;
  bool FFirstWhiteToMove = true;
  int FLastMove = 1;
  bool FLastWhiteToMove = true;
  ThreadPriority FThinkingPriority = ThreadPriority::tpLower;

  std::atomic<bool> FThinking{false};
  // What holds the computer: stepping through the record, or anything else.
  enum class ComputerHold : uint8_t { kNone, kLooking, kHeld };
  ComputerHold FComputerHold = ComputerHold::kNone;
  uint64_t FGeneration = 0;  // position generation of the current engine request
  std::unique_ptr<ChessThread> FThread;
};
