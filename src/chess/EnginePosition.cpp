#include "chess/EnginePosition.h"

#include <cctype>
#include <cstring>
#include <sstream>

#include "chess/MoveGen.h"

namespace engine {

const int kCastleMask[64] = {
     7, 15, 15, 15,  3, 15, 15, 11,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    13, 15, 15, 15, 12, 15, 15, 14,
};

namespace {

const PieceSquareTable kNoTable = {};

int KindOfLetter(char c) {
  switch (c) {
    case 'P': case 'p': return Pawn;
    case 'N': case 'n': return Knight;
    case 'B': case 'b': return Bishop;
    case 'R': case 'r': return Rook;
    case 'Q': case 'q': return Queen;
    case 'K': case 'k': return King;
    default: return NoPiece;
  }
}

}  // namespace

Position::Position() : pst_(&kNoTable) {
  for (int i = 0; i < 64; ++i) {
    color[i] = NoColor;
    piece[i] = NoPiece;
  }
  kingSq[0] = kingSq[1] = 0;
  std::memset(bb, 0, sizeof bb);
  occ[0] = occ[1] = 0;
  std::memset(undo_, 0, sizeof undo_);
}

void Position::SetTables(const PieceSquareTable* pst) {
  pst_ = pst ? pst : &kNoTable;
  material[White] = material[Black] = 0;
  for (int sq = 0; sq < 64; ++sq)
    if (color[sq] != NoColor) material[color[sq]] += (*pst_)[color[sq]][piece[sq]][sq];
}

inline void Position::Drop(int sq, int c, int kind) {
  color[sq] = c;
  piece[sq] = kind;
  bb[c][kind] |= Bit(sq);
  occ[c] |= Bit(sq);
}

inline void Position::Lift(int sq) {
  const int c = color[sq];
  bb[c][piece[sq]] &= ~Bit(sq);
  occ[c] &= ~Bit(sq);
  color[sq] = NoColor;
  piece[sq] = NoPiece;
}

inline void Position::Put(int sq, int c, int kind) {
  material[c] += (*pst_)[c][kind][sq];
  Drop(sq, c, kind);
}

inline void Position::Remove(int sq) {
  const int c = color[sq];
  if (c == NoColor) return;
  material[c] -= (*pst_)[c][piece[sq]][sq];
  Lift(sq);
}

std::string Position::SetUp(const char* placement, bool whiteToMove, int castleBits, int epSquare) {
  int kings[2] = {0, 0};
  std::memset(bb, 0, sizeof bb);
  occ[0] = occ[1] = 0;
  material[0] = material[1] = 0;
  for (int i = 0; i < 64; ++i) {
    char c = placement[i];
    int kind = KindOfLetter(c);
    piece[i] = NoPiece;
    color[i] = NoColor;
    if (kind != NoPiece) Put(i, c >= 'a' ? Black : White, kind);
    if (kind == King) {
      ++kings[color[i]];
      kingSq[color[i]] = i;
    }
    if (kind == Pawn && (RowOf(i) == 0 || RowOf(i) == 7)) return "a pawn stands on the first or last rank";
  }
  if (kings[White] != 1 || kings[Black] != 1) return "each side needs exactly one king";
  side = whiteToMove ? White : Black;
  xside = side ^ 1;
  castle = castleBits & 15;
  // Keep the en-passant square only where a pawn just skipped it.
  ep = kNoSquare;
  if (epSquare >= 0 && epSquare < 64 && color[epSquare] == NoColor) {
    if (side == White && RowOf(epSquare) == 2 && color[epSquare + 8] == Black && piece[epSquare + 8] == Pawn)
      ep = epSquare;
    if (side == Black && RowOf(epSquare) == 5 && color[epSquare - 8] == White && piece[epSquare - 8] == Pawn)
      ep = epSquare;
  }
  fifty = 0;
  ply = 0;
  if (InCheck(xside)) return "the side not to move is in check";
  return "";
}

std::string Position::SetFen(const std::string& fen) {
  std::istringstream in(fen);
  std::string placement, sideText = "w", castling = "-", epText = "-";
  in >> placement >> sideText >> castling >> epText;
  char squares[64];
  int sq = 0;
  for (char c : placement) {
    if (c == '/') continue;
    if (c >= '1' && c <= '8') {
      for (int k = 0; k < c - '0' && sq < 64; ++k) squares[sq++] = ' ';
    } else if (KindOfLetter(c) != NoPiece && sq < 64) {
      squares[sq++] = c;
    } else {
      return "bad placement";
    }
  }
  if (sq != 64) return "bad placement";
  if (sideText != "w" && sideText != "b") return "bad side to move";
  int bits = 0;
  for (char c : castling) {
    if (c == 'K') bits |= 1;
    else if (c == 'Q') bits |= 2;
    else if (c == 'k') bits |= 4;
    else if (c == 'q') bits |= 8;
    else if (c != '-') return "bad castling rights";
  }
  int epSq = kNoSquare;
  if (epText != "-") {
    if (epText.size() != 2 || epText[0] < 'a' || epText[0] > 'h' || epText[1] < '1' || epText[1] > '8')
      return "bad en-passant square";
    epSq = (8 - (epText[1] - '0')) * 8 + (epText[0] - 'a');
  }
  std::string why = SetUp(squares, sideText == "w", bits, epSq);
  int halfMoves = 0;
  if (why.empty() && (in >> halfMoves) && halfMoves > 0) fifty = halfMoves;
  return why;
}

std::string Position::Fen() const {
  static const char kLetters[2][7] = {{'P', 'N', 'B', 'R', 'Q', 'K', ' '}, {'p', 'n', 'b', 'r', 'q', 'k', ' '}};
  std::string out;
  for (int row = 0; row < 8; ++row) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      int sq = row * 8 + file;
      if (color[sq] == NoColor) {
        ++empty;
        continue;
      }
      if (empty) out += char('0' + empty);
      empty = 0;
      out += kLetters[color[sq]][piece[sq]];
    }
    if (empty) out += char('0' + empty);
    if (row < 7) out += '/';
  }
  out += side == White ? " w " : " b ";
  std::string c;
  if (castle & 1) c += 'K';
  if (castle & 2) c += 'Q';
  if (castle & 4) c += 'k';
  if (castle & 8) c += 'q';
  out += c.empty() ? "-" : c;
  out += ' ';
  if (ep == kNoSquare) {
    out += '-';
  } else {
    out += char('a' + FileOf(ep));
    out += char('0' + 8 - RowOf(ep));
  }
  out += ' ' + std::to_string(fifty) + " 1";
  return out;
}

bool Position::MakeMove(Move m, bool knownLegal) {
  if (ply >= kMaxPly) return false;
  const int from = MoveFrom(m), to = MoveTo(m);
  const uint32_t flags = MoveFlags(m);
  int rookFrom = 0, rookTo = 0;
  if (flags & kCastle) {
    if (InCheck(side)) return false;
    switch (to) {
      case 62:
        if (color[61] != NoColor || color[62] != NoColor || Attacked(61, xside) || Attacked(62, xside)) return false;
        rookFrom = 63, rookTo = 61;
        break;
      case 58:
        if (color[57] != NoColor || color[58] != NoColor || color[59] != NoColor || Attacked(58, xside) ||
            Attacked(59, xside))
          return false;
        rookFrom = 56, rookTo = 59;
        break;
      case 6:
        if (color[5] != NoColor || color[6] != NoColor || Attacked(5, xside) || Attacked(6, xside)) return false;
        rookFrom = 7, rookTo = 5;
        break;
      case 2:
        if (color[1] != NoColor || color[2] != NoColor || color[3] != NoColor || Attacked(2, xside) ||
            Attacked(3, xside))
          return false;
        rookFrom = 0, rookTo = 3;
        break;
      default:
        return false;
    }
  }

  Undo& u = undo_[ply];
  u.move = m;
  u.captured = piece[to];
  u.castle = castle;
  u.ep = ep;
  u.fifty = fifty;
  u.material[White] = material[White];
  u.material[Black] = material[Black];
  ++ply;

  if (flags & kCastle) {
    Remove(rookFrom);
    Put(rookTo, side, Rook);
  }
  castle &= kCastleMask[from] & kCastleMask[to];
  ep = (flags & kDoubleStep) ? (side == White ? to + 8 : to - 8) : kNoSquare;
  fifty = (flags & (kCapture | kPawnMove)) ? 0 : fifty + 1;

  const int mover = piece[from], captured = piece[to];
  const int kind = (flags & kPromotion) ? MovePromo(m) : mover;
  const PieceSquareTable& pst = *pst_;
  if (captured != NoPiece) {
    material[xside] -= pst[xside][captured][to];
    bb[xside][captured] &= ~Bit(to);
    occ[xside] &= ~Bit(to);
  }
  material[side] += pst[side][kind][to] - pst[side][mover][from];
  bb[side][mover] &= ~Bit(from);
  bb[side][kind] |= Bit(to);
  occ[side] ^= Bit(from) | Bit(to);
  color[from] = NoColor;
  piece[from] = NoPiece;
  color[to] = side;
  piece[to] = kind;
  if (kind == King) kingSq[side] = to;
  if (flags & kEnPassant) Remove(side == White ? to + 8 : to - 8);

  side ^= 1;
  xside ^= 1;
  if (!knownLegal && Attacked(kingSq[xside], side)) {
    TakeBack();
    return false;
  }
  return true;
}

void Position::TakeBack() {
  side ^= 1;
  xside ^= 1;
  --ply;
  const Undo& u = undo_[ply];
  const Move m = u.move;
  const int from = MoveFrom(m), to = MoveTo(m);
  const uint32_t flags = MoveFlags(m);
  castle = u.castle;
  ep = u.ep;
  fifty = u.fifty;
  material[White] = u.material[White];
  material[Black] = u.material[Black];

  const int kind = piece[to];
  const int mover = (flags & kPromotion) ? Pawn : kind;
  bb[side][kind] &= ~Bit(to);
  bb[side][mover] |= Bit(from);
  occ[side] ^= Bit(from) | Bit(to);
  color[from] = side;
  piece[from] = mover;
  if (mover == King) kingSq[side] = from;
  color[to] = NoColor;
  piece[to] = NoPiece;
  if (u.captured != NoPiece) Drop(to, xside, u.captured);
  if (flags & kCastle) {
    int rookFrom, rookTo;
    switch (to) {
      case 62: rookFrom = 63, rookTo = 61; break;
      case 58: rookFrom = 56, rookTo = 59; break;
      case 6: rookFrom = 7, rookTo = 5; break;
      default: rookFrom = 0, rookTo = 3; break;
    }
    Lift(rookTo);
    Drop(rookFrom, side, Rook);
  }
  if (flags & kEnPassant) Drop(side == White ? to + 8 : to - 8, xside, Pawn);
}

Move Position::FindMove(const std::string& written) const {
  // Some GUIs write the promotion piece as a capital ("e7e8Q").
  std::string text = written;
  if (text.size() == 5) text[4] = char(std::tolower(static_cast<unsigned char>(text[4])));
  ScoredMove moves[kMaxMovesPerPosition];
  const int n = GenerateMoves(*this, moves, nullptr);
  Position scratch = *this;
  for (int i = 0; i < n; ++i) {
    if (MoveText(moves[i].move) != text) continue;
    if (!scratch.MakeMove(moves[i].move)) return kNoMove;
    return moves[i].move;
  }
  return kNoMove;
}

std::string MoveText(Move m) {
  std::string s;
  int from = MoveFrom(m), to = MoveTo(m);
  s += char('a' + FileOf(from));
  s += char('0' + 8 - RowOf(from));
  s += char('a' + FileOf(to));
  s += char('0' + 8 - RowOf(to));
  if (MoveFlags(m) & kPromotion) s += "?nbrq"[MovePromo(m)];
  return s;
}

}  // namespace engine
