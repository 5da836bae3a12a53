#include <gtest/gtest.h>

#include <QPainter>
#include <string>
#include <vector>

#include "chess/ui/ChessBoardView.h"
#include "chess/ui/MouseHelpers.h"
#include "chess/ui/PieceSets.h"

namespace {

const std::string kStart =
    "rnbqkbnrpppppppp" + std::string(32, ' ') + "PPPPPPPPRNBQKBNR";
constexpr int E2 = 53, E4 = 37, E5 = 29, A8 = 1, H1 = 64;

// A view over a plain text position with scripted rules.
struct Fixture {
  TChessBoardView view;
  std::string text = kStart;
  std::vector<std::pair<int, int>> moves;
  std::vector<int> illegal;
  std::vector<std::pair<int, int>> legal = {{E2, E4}};

  Fixture() {
    TChessBoardView::Hooks hooks;
    hooks.boardText = [this] { return text; };
    hooks.moveIsLegal = [this](int f, int t) {
      for (auto& m : legal)
        if (m.first == f && m.second == t) return true;
      return false;
    };
    hooks.move = [this](int f, int t) {
      moves.emplace_back(f, t);
      std::swap(text[size_t(f - 1)], text[size_t(t - 1)]);
      return true;
    };
    hooks.illegalMove = [this](int sq) { illegal.push_back(sq); };
    view.SetHooks(hooks);
  }
};

}  // namespace

TEST(BoardGeometry, SquareSizeFollowsWidthAndMapsPoints) {
  TChessBoardView view;
  EXPECT_EQ(view.width(), 368);
  EXPECT_EQ(view.SizeOfSquare(), 40);
  view.resize(500, 500);
  view.grab();  // the next paint squares it
  EXPECT_EQ(view.SizeOfSquare(), 56);
  EXPECT_EQ(view.width(), 496);
  EXPECT_EQ(view.height(), 496);

  struct Case {
    bool whiteOnTop;
    int x, y, square;
  };
  view.SetSizeOfSquare(40);
  const Case cases[] = {
      {false, 25, 25, A8}, {true, 25, 25, H1},  {false, 24 + 319, 24 + 319, H1},
      {false, 23, 100, 0}, {false, 24 + 320, 30, 0}, {false, 24 + 4 * 40 + 1, 24 + 6 * 40 + 1, E2},
      {true, 24 + 3 * 40 + 1, 24 + 1 * 40 + 1, E2},
  };
  for (const auto& c : cases) {
    view.SetWhiteOnTop(c.whiteOnTop);
    EXPECT_EQ(view.WindowToSquare(c.x, c.y), c.square) << c.x << "," << c.y << " turned " << c.whiteOnTop;
  }
}

TEST(BoardGeometry, BorderAndSquareSettersKeepTheBoardSquare) {
  TChessBoardView view;
  view.SetSizeOfBorder(10);
  EXPECT_EQ(view.width(), 8 * 40 + 20);
  view.SetSizeOfSquare(32);
  EXPECT_EQ(view.width(), 8 * 32 + 20);
  EXPECT_EQ(view.height(), view.width());
}

TEST(PieceSetsTest, BuiltInSetsHaveTheLayoutAndDrawSomething) {
  for (auto set : {StandardSet::Size32, StandardSet::Size40, StandardSet::Size64, StandardSet::Size80}) {
    const QImage& image = PieceSets::Standard(set);
    int cell = CellSizeOf(set);
    ASSERT_EQ(image.width(), 6 * cell);
    ASSERT_EQ(image.height(), 4 * cell);
    ASSERT_TRUE(PieceSets::IsValidPieceSet(image));
    auto pieces = PieceSets::Organize(image);
    for (size_t i = 0; i < pieces.size(); ++i) {
      QImage piece = pieces[i].toImage();
      int opaque = 0;
      for (int y = 0; y < piece.height(); ++y)
        for (int x = 0; x < piece.width(); ++x) opaque += qAlpha(piece.pixel(x, y)) > 128;
      // Every piece covers a fair part of its cell but not all of it.
      EXPECT_GT(opaque, cell * cell / 10) << "piece " << i << " size " << cell;
      EXPECT_LT(opaque, cell * cell * 9 / 10) << "piece " << i << " size " << cell;
    }
  }
  EXPECT_EQ(PieceSets::PieceToInt('P'), 0);
  EXPECT_EQ(PieceSets::PieceToInt('k'), 11);
  EXPECT_EQ(PieceSets::PieceToInt('x'), -1);
  EXPECT_EQ(PieceSets::PieceToInt(' '), -1);
}

TEST(PieceSetsTest, CustomSetMustBeThreeToTwo) {
  TChessBoardView view;
  QImage good(300, 200, QImage::Format_RGB32);
  good.fill(Qt::white);
  view.SetCustomPieceSet(good);
  EXPECT_EQ(view.PieceSize(), 50);
  QImage bad(300, 300, QImage::Format_RGB32);
  bad.fill(Qt::white);
  view.SetCustomPieceSet(bad);
  EXPECT_EQ(view.PieceSize(), 50);
  view.SetCustomPieceSet(QImage());
  EXPECT_EQ(view.PieceSize(), 40);
  view.SetStandardSize(StandardSet::Size64);
  EXPECT_EQ(view.PieceSize(), 64);
}

TEST(BoardPaint, LayersDrawColoursCoordinatesAndPieces) {
  Fixture f;
  f.view.SetSquareColorDark(QColor(0, 0, 255));
  f.view.SetSquareColorLight(QColor(255, 255, 0));
  f.view.SetBorderColor(QColor(0, 128, 0));
  QImage image = f.view.grab().toImage();
  // a8 is light, b8 dark; an empty e4 shows its colour in the middle; the border is green.
  EXPECT_EQ(QColor(image.pixel(26, 26)), QColor(255, 255, 0));
  EXPECT_EQ(QColor(image.pixel(24 + 40 + 2, 26)), QColor(0, 0, 255));
  QPoint e4 = f.view.SquareCenter(E4);
  EXPECT_EQ(QColor(image.pixel(e4)), QColor(255, 255, 0));
  EXPECT_EQ(QColor(image.pixel(3, 200)), QColor(0, 128, 0));
  // The piece on e2 covers the centre of its square.
  QPoint e2 = f.view.SquareCenter(E2);
  EXPECT_NE(QColor(image.pixel(e2)), QColor(0, 0, 255));
  EXPECT_NE(QColor(image.pixel(e2)), QColor(255, 255, 0));

  // Coordinates: white text in the west border only when West is set.
  auto whiteInWestBorder = [](const QImage& img) {
    for (int y = 24; y < 344; ++y)
      for (int x = 2; x < 22; ++x)
        if (qRed(img.pixel(x, y)) > 180 && qGreen(img.pixel(x, y)) > 180) return true;
    return false;
  };
  EXPECT_TRUE(whiteInWestBorder(image));
  f.view.SetDisplayCoords(unsigned(DisplayCoords::North));
  EXPECT_FALSE(whiteInWestBorder(f.view.grab().toImage()));

  // Grid lines are black between the squares.
  f.view.SetBoardLines(true);
  image = f.view.grab().toImage();
  EXPECT_EQ(QColor(image.pixel(24 + 40, 150)), QColor(Qt::black));
}

TEST(BoardInput, LegalDragPlaysTheMove) {
  Fixture f;
  mouse::Drag(&f.view, f.view.SquareCenter(E2), f.view.SquareCenter(E4));
  ASSERT_EQ(f.moves.size(), 1u);
  EXPECT_EQ(f.moves[0], std::make_pair(E2, E4));
  EXPECT_TRUE(f.illegal.empty());
  EXPECT_FALSE(f.view.Dragging());
}

TEST(BoardInput, RefusedDropsAndDropsOnTheSource) {
  struct Case {
    const char* name;
    QPoint (*target)(const TChessBoardView&);
    bool illegalRaised;
  };
  const Case cases[] = {
      {"illegal square", [](const TChessBoardView& v) { return v.SquareCenter(E5); }, true},
      {"outside the board", [](const TChessBoardView&) { return QPoint(5, 5); }, true},
      {"own square", [](const TChessBoardView& v) { return v.SquareCenter(E2) + QPoint(8, 8); }, false},
  };
  for (const auto& c : cases) {
    Fixture f;
    mouse::Drag(&f.view, f.view.SquareCenter(E2), c.target(f.view));
    EXPECT_TRUE(f.moves.empty()) << c.name;
    EXPECT_EQ(f.illegal.size(), c.illegalRaised ? 1u : 0u) << c.name;
    if (c.illegalRaised) {
      EXPECT_EQ(f.illegal[0], E2) << c.name;
    }
    // The piece is back on its square.
    QImage image = f.view.grab().toImage();
    QImage reference = Fixture().view.grab().toImage();
    EXPECT_EQ(image, reference) << c.name;
  }
}

TEST(BoardInput, EmptySquareAndClickStartNoDrag) {
  Fixture f;
  mouse::Drag(&f.view, f.view.SquareCenter(E4), f.view.SquareCenter(E2));
  mouse::Press(&f.view, f.view.SquareCenter(E2));
  mouse::Release(&f.view, f.view.SquareCenter(E2));
  EXPECT_TRUE(f.moves.empty());
  EXPECT_TRUE(f.illegal.empty());
}

TEST(BoardInput, PositionChangeCancelsTheDrag) {
  Fixture f;
  mouse::Press(&f.view, f.view.SquareCenter(E2));
  mouse::Move(&f.view, f.view.SquareCenter(E2) + QPoint(10, -10));
  ASSERT_TRUE(f.view.Dragging());
  f.text[size_t(E2 - 1)] = ' ';  // someone else moved
  f.text[size_t(E4 - 1)] = 'P';
  mouse::Move(&f.view, f.view.SquareCenter(E4));
  EXPECT_FALSE(f.view.Dragging());
  mouse::Release(&f.view, f.view.SquareCenter(E4));
  EXPECT_TRUE(f.moves.empty());
}

TEST(BoardInput, CornerResizesOnlyWhenResizable) {
  Fixture f;
  QPoint corner(f.view.width() - 3, f.view.height() - 3);
  mouse::Move(&f.view, corner, false);
  EXPECT_NE(f.view.cursor().shape(), Qt::SizeFDiagCursor);
  f.view.SetResizable(true);
  f.view.SetResizeMaxSize(450);
  mouse::Move(&f.view, corner, false);
  EXPECT_EQ(f.view.cursor().shape(), Qt::SizeFDiagCursor);
  mouse::Press(&f.view, corner);
  EXPECT_TRUE(f.view.Resizing());
  mouse::Move(&f.view, QPoint(600, 420));
  mouse::Release(&f.view, QPoint(600, 420));
  EXPECT_FALSE(f.view.Resizing());
  // Clamped to 450, then squared: (450 - 48) / 8 = 50.
  EXPECT_EQ(f.view.SizeOfSquare(), 50);
  EXPECT_EQ(f.view.width(), 448);
  mouse::Move(&f.view, QPoint(100, 100), false);
  EXPECT_NE(f.view.cursor().shape(), Qt::SizeFDiagCursor);
}
