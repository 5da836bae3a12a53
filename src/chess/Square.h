#pragma once
// Squares, pieces and castling rights of the board model.
#include <cstdint>

// Rank 8 first, files a to h within a rank; 0 is "no square".
enum class Square : uint8_t {
  None = 0,
  A8, B8, C8, D8, E8, F8, G8, H8,
  A7, B7, C7, D7, E7, F7, G7, H7,
  A6, B6, C6, D6, E6, F6, G6, H6,
  A5, B5, C5, D5, E5, F5, G5, H5,
  A4, B4, C4, D4, E4, F4, G4, H4,
  A3, B3, C3, D3, E3, F3, G3, H3,
  A2, B2, C2, D2, E2, F2, G2, H2,
  A1, B1, C1, D1, E1, F1, G1, H1,
};

constexpr int SquareIndex(Square s) { return static_cast<int>(s); }
// Any value outside 1..64 gives None.
constexpr Square SquareFromIndex(int i) {
  return (i >= 1 && i <= 64) ? static_cast<Square>(i) : Square::None;
}
// 1 = file a .. 8 = file h (only meaningful for 1..64).
constexpr int SquareFile(Square s) { return (SquareIndex(s) - 1) % 8 + 1; }
// 1 = rank 1 .. 8 = rank 8.
constexpr int SquareRank(Square s) { return 8 - (SquareIndex(s) - 1) / 8; }
constexpr Square SquareAt(int file, int rank) {
  if (file < 1 || file > 8 || rank < 1 || rank > 8) return Square::None;
  return static_cast<Square>((8 - rank) * 8 + file);
}
// "E2" style name; "" for None.
const char* SquareName(Square s);

enum class CanStillCastle : uint8_t { WhiteKingSide, WhiteQueenSide, BlackKingSide, BlackQueenSide };

// Set of CanStillCastle held in one byte: bits 1, 2, 4, 8 in enumeration order.
struct CastleSet {
  uint8_t bits = 0;

  static constexpr CastleSet All() { return CastleSet{15}; }
  static constexpr uint8_t Bit(CanStillCastle c) { return uint8_t(1u << static_cast<int>(c)); }
  constexpr bool Contains(CanStillCastle c) const { return (bits & Bit(c)) != 0; }
  constexpr void Include(CanStillCastle c) { bits = uint8_t(bits | Bit(c)); }
  constexpr void Exclude(CanStillCastle c) { bits = uint8_t(bits & ~Bit(c)); }
  friend constexpr bool operator==(CastleSet a, CastleSet b) { return a.bits == b.bits; }
};

// Board text: index 0 is the guard "_", 1..64 the squares A8..H1, 65 the NUL.
constexpr int kBoardTextSize = 66;
constexpr char kStartBoardText[kBoardTextSize] =
    "_rnbqkbnrpppppppp                                PPPPPPPPRNBQKBNR";
constexpr const char* kPieceLetters = "PNBRQKpnbrqk";
