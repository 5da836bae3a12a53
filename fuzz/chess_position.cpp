// Game files (*.chs) are assigned to the board's Position text as they
// stand; FEN text reaches the tools. Neither may crash the board or engine,
// from one FEN both find the same legal moves, and a shallow search of the
// position plays a legal move with a score inside the window, a mate score
// only where its variation ends in mate.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "chess/BoardPerft.h"
#include "chess/ChessBoard.h"
#include "chess/Fen.h"
#include "chess/MoveGen.h"
#include "chess/Search.h"

namespace {

std::vector<engine::Move> LegalMoves(engine::Position& pos) {
  engine::ScoredMove list[engine::kMaxMovesPerPosition];
  std::vector<engine::Move> legal;
  const int n = engine::GenerateMoves(pos, list, nullptr);
  for (int i = 0; i < n; ++i) {
    if (!pos.MakeMove(list[i].move)) continue;
    pos.TakeBack();
    legal.push_back(list[i].move);
  }
  return legal;
}

// Even bounded, quiescence on a board full of queens in contact costs up to
// millions of nodes at depth 1, too slow for a fuzzer's run of inputs.
// Searched are placements with few pieces in contact (attacked by the other
// side) and either few queens or a side with few pieces besides its king, as
// in the crowded mates; the second depth only after a cheap first.
bool QuickToSearch(const engine::Position& pos) {
  int contacts = 0, pieces[2] = {0, 0};
  for (int c = engine::White; c <= engine::Black; ++c) {
    for (uint64_t set = pos.occ[c] & ~pos.bb[c][engine::King]; set;) {
      ++pieces[c];
      if (pos.Attacked(engine::PopSquare(set), c ^ 1)) ++contacts;
    }
  }
  const int queens = std::popcount(pos.bb[engine::White][engine::Queen] | pos.bb[engine::Black][engine::Queen]);
  return contacts <= 10 && (queens <= 4 || std::min(pieces[0], pieces[1]) <= 4);
}
constexpr uint64_t kMaxNodesBeforeDepth2 = 2000;

void CheckSearchResult(const engine::Position& root, const engine::SearchResult& r, int depth) {
  engine::Position pos = root;
  const std::vector<engine::Move> legal = LegalMoves(pos);
  // The deepening ends early only once a mate is proven shortest.
  Check(!r.stopped && r.depth >= 1 && r.depth <= depth);
  if (r.depth < depth) Check(engine::IsMateScore(r.score));
  if (legal.empty()) {
    Check(r.best == engine::kNoMove && r.pv.empty());
    Check(r.score == (pos.InCheck(pos.side) ? -engine::kMateScore : 0));
    return;
  }
  Check(std::find(legal.begin(), legal.end(), r.best) != legal.end());
  Check(r.score > -engine::kInfinity && r.score < engine::kInfinity);
  if (!engine::IsMateScore(r.score)) {
    Check(std::abs(r.score) <= engine::kEvalLimit);
    return;
  }
  // Mated after as many plies as the score counts: the winner's opponent,
  // so an odd count for a mate the side to move gives.
  const size_t plies = size_t(engine::kMateScore - std::abs(r.score));
  Check(r.pv.size() == plies && r.pv[0] == r.best && (plies % 2 == 1) == (r.score > 0));
  for (engine::Move m : r.pv) {
    const std::vector<engine::Move> here = LegalMoves(pos);
    Check(std::find(here.begin(), here.end(), m) != here.end() && pos.MakeMove(m));
  }
  Check(pos.InCheck(pos.side) && LegalMoves(pos).empty());
}

void CheckSearch(const engine::Position& root) {
  if (!QuickToSearch(root)) return;
  static engine::Searcher* searcher = new engine::Searcher;  // large: one for the run
  for (int depth = 1; depth <= 2; ++depth) {
    std::atomic<bool> stop{false};
    const engine::SearchResult r = searcher->Think(root, depth, stop);
    CheckSearchResult(root, r, depth);
    if (r.nodes > kMaxNodesBeforeDepth2) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  static TChessBoard* board = new TChessBoard;  // one worker thread for the whole run
  board->set_PosStr(text);
  if (board->Position().size() != 64) std::abort();
  for (char c : board->Position())
    if (!std::strchr(" PNBRQKpnbrqk", c) || c == 0) std::abort();
  BoardLegalMoves(*board);
  engine::Position pos;
  const bool engineTakesBoard = pos.SetUp(board->Position().c_str(), board->WhiteToMove(), 15, -1).empty();
  if (engineTakesBoard) engine::Perft(pos, 2);

  FenPosition fen;
  bool searched = false;
  if (ParseFen(text, fen) && board->SetUpPosition(fen.info, 1, fen.whiteToMove)) {
    BoardPerft(*board, 1);
    engine::Position fromFen;
    if (fromFen.SetFen(text).empty()) {
      engine::Perft(fromFen, 2);
      CheckSearch(fromFen);
      searched = true;
      // Where both take the position, the engine's legal moves are the board's.
      std::vector<std::string> boardMoves, engineMoves;
      for (const BoardMove& m : BoardLegalMoves(*board)) boardMoves.push_back(BoardMoveText(m));
      engine::ScoredMove list[engine::kMaxMovesPerPosition];
      const int n = engine::GenerateMoves(fromFen, list, nullptr);
      for (int i = 0; i < n; ++i) {
        if (!fromFen.MakeMove(list[i].move)) continue;
        fromFen.TakeBack();
        engineMoves.push_back(engine::MoveText(list[i].move));
      }
      std::sort(boardMoves.begin(), boardMoves.end());
      std::sort(engineMoves.begin(), engineMoves.end());
      if (boardMoves != engineMoves) std::abort();
    }
  }
  // A game file: the side to move is the board's.
  if (!searched && engineTakesBoard) CheckSearch(pos);
  board->NewGame();
  return 0;
}
