#pragma once
// Basic types of the engine: colours, piece kinds, the packed move and limits.
#include <cstdint>
#include <string>

namespace engine {

enum Color : int { White = 0, Black = 1, NoColor = 6 };
enum PieceKind : int { Pawn = 0, Knight = 1, Bishop = 2, Rook = 3, Queen = 4, King = 5, NoPiece = 6 };

// Engine square 0 = a8 .. 63 = h1 (board Square - 1).
constexpr int kNoSquare = -1;
constexpr int FileOf(int sq) { return sq & 7; }  // 0 = file a
constexpr int RowOf(int sq) { return sq >> 3; }  // 0 = rank 8
constexpr int Flip(int sq) { return sq ^ 56; }   // mirror the rank

// Move: byte 0 from, byte 1 to, byte 2 promotion kind (0 or 1..4), byte 3 flags.
using Move = uint32_t;
enum MoveFlag : uint32_t {
  kCapture = 1, kCastle = 2, kEnPassant = 4, kDoubleStep = 8, kPawnMove = 16, kPromotion = 32,
};
constexpr Move MakeMove(int from, int to, int promo, uint32_t flags) {
  return uint32_t(from) | (uint32_t(to) << 8) | (uint32_t(promo) << 16) | (flags << 24);
}
constexpr int MoveFrom(Move m) { return int(m & 0xff); }
constexpr int MoveTo(Move m) { return int((m >> 8) & 0xff); }
constexpr int MovePromo(Move m) { return int((m >> 16) & 0xff); }
constexpr uint32_t MoveFlags(Move m) { return m >> 24; }
constexpr Move kNoMove = 0;  // a8-a8 never is a real move

struct ScoredMove {
  Move move;
  int score;
};

// Limits of the search tables.
constexpr int kMaxPly = 64;
constexpr int kMaxStackMoves = 4096;
// Room for every move list the generators write, for any placement SetUp
// accepts (a free set-up with 26 queens has 263 moves, so the 218 of games
// played from the start is no bound). Seen from its target square, the piece
// that makes a move is a knight or the nearest piece on one of the lines
// leaving that square: pawn steps and captures, the double step over an empty
// square, en passant, king steps, castling (the king two squares off, the
// square between empty) and slider moves all are. A target is never the
// mover's own square, so with one move per line and per knight the from/to
// pairs number at most the lines leaving the squares the side does not hold
// plus the steps of its knights. The lines leaving all 64 squares are 420 (the
// king steps over the whole board); no square has more knight steps than
// lines, so a knight adds no more than its own square takes out of the sum,
// and the king's square (3 lines or more) takes out at least 3: 417 pairs. A
// promotion makes four moves of one pair. A last-rank square is reached by one
// push (empty) or by two pawn captures at most (held by the enemy), not both:
// 16 such pairs, 48 more moves. EnginePosition.h checks the counts from the masks.
constexpr int kMaxMovesPerPosition = 420 - 3 + 16 * 3;

// Scores.
constexpr int kInfinity = 10000;
constexpr int kMateScore = 10000;  // mated at ply p scores p - kMateScore
// Scores closer to kMateScore than kMaxPly are mates. The evaluation stays
// below that band whatever the material on the board (a free set-up can hold
// 15 queens), so it never passes for a mate and every move at the root scores
// inside the window of +-kInfinity.
constexpr int kEvalLimit = kMateScore - kMaxPly - 1;
constexpr bool IsMateScore(int score) { return score > kMateScore - kMaxPly || score < kMaxPly - kMateScore; }

// "e2e4", "a7a8q".
std::string MoveText(Move m);

}  // namespace engine
