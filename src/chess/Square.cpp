#include "chess/Square.h"

const char* SquareName(Square s) {
  static const auto names = [] {
    struct Names {
      char text[65][3] = {};
    } n;
    for (int i = 1; i <= 64; ++i) {
      n.text[i][0] = char('A' + SquareFile(Square(i)) - 1);
      n.text[i][1] = char('0' + SquareRank(Square(i)));
    }
    return n;
  }();
  const int i = SquareIndex(s);
  return (i >= 1 && i <= 64) ? names.text[i] : names.text[0];
}
