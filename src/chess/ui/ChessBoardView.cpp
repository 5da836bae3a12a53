#include "chess/ui/ChessBoardView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "chess/ui/PieceSets.h"

namespace {
const char kFiles[] = "ABCDEFGH";
const char kFilesTurned[] = "HGFEDCBA";
const char kPieceChars[] = "PNBRQKpnbrqk";
constexpr int kCorner = 10;  // pixels of the sizing corner
}  // namespace

TChessBoardView::TChessBoardView(QWidget* parent)
    : QWidget(parent),
      m_borderColor(ColorRefToQColor(0x008080)),
      m_darkColor(ColorRefToQColor(0x808080)),
      m_lightColor(ColorRefToQColor(0xC0C0C0)) {
  m_coordFont = QFont("DejaVu Sans");
  m_coordFont.setPixelSize(9);
  m_lineStyle = QPen(Qt::black, 1);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  OrganizeBitmaps();
  resize(m_geometry.Width(), m_geometry.Width());
  m_savedCursor = cursor();
}

void TChessBoardView::SetHooks(Hooks hooks) {
  m_hooks = std::move(hooks);
  update();
}

std::string TChessBoardView::Text() const {
  std::string text = m_hooks.boardText ? m_hooks.boardText() : std::string();
  text.resize(64, ' ');
  return text;
}

char TChessBoardView::PieceAt(const std::string& text, int sq) const {
  return sq >= 1 && sq <= 64 ? text[static_cast<size_t>(sq - 1)] : ' ';
}

// --- properties ---------------------------------------------------------------

void TChessBoardView::SetBoardLines(bool on) {
  m_boardLines = on;
  update();
}

void TChessBoardView::SetWhiteOnTop(bool on) {
  if (m_dragging || m_dragPending) EndDrag();
  m_geometry.whiteOnTop = on;
  update();
}

void TChessBoardView::SetDisplayCoords(unsigned set) {
  m_displayCoords = set & kAllDisplayCoords;
  update();
}

void TChessBoardView::SetBorderColor(const QColor& c) {
  m_borderColor = c;
  update();
}

void TChessBoardView::SetSquareColorDark(const QColor& c) {
  m_darkColor = c;
  update();
}

void TChessBoardView::SetSquareColorLight(const QColor& c) {
  m_lightColor = c;
  update();
}

void TChessBoardView::SetBorderBitmap(const QImage& image) {
  m_borderBitmap = PieceSets::BitmapExists(image) ? QPixmap::fromImage(image) : QPixmap();
  update();
}

void TChessBoardView::SetSquareDark(const QImage& image) {
  m_squareDark = PieceSets::BitmapExists(image) ? QPixmap::fromImage(image) : QPixmap();
  update();
}

void TChessBoardView::SetSquareLight(const QImage& image) {
  m_squareLight = PieceSets::BitmapExists(image) ? QPixmap::fromImage(image) : QPixmap();
  update();
}

void TChessBoardView::SetCustomPieceSet(const QImage& image) {
  if (PieceSets::BitmapExists(image) && !PieceSets::IsValidPieceSet(image)) return;
  m_customSet = PieceSets::BitmapExists(image) ? image : QImage();
  OrganizeBitmaps();
  update();
}

void TChessBoardView::SetStandardSize(StandardSet size) {
  m_standardSize = size;
  OrganizeBitmaps();
  update();
}

void TChessBoardView::SetCoordFont(const QFont& font, const QColor& colour) {
  m_coordFont = font;
  m_coordColour = colour;
  update();
}

void TChessBoardView::SetLineStyle(const QPen& pen) {
  m_lineStyle = pen;
  update();
}

void TChessBoardView::SetSizeOfSquare(int size) {
  m_geometry.squareSize = std::max(1, size);
  SetBoardWidth(m_geometry.Width());
  update();
}

void TChessBoardView::SetSizeOfBorder(int size) {
  m_geometry.borderSize = std::max(0, size);
  SetBoardWidth(m_geometry.Width());
}

void TChessBoardView::SetResizeMinSize(int size) {
  m_resizeMin = size >= m_resizeMax ? m_resizeMax : size;
  if (width() < m_resizeMin) SetBoardWidth(m_resizeMin);
}

void TChessBoardView::SetResizeMaxSize(int size) {
  if (size > m_resizeMin) m_resizeMax = size;
  if (width() > m_resizeMax) SetBoardWidth(m_resizeMax);
}

void TChessBoardView::SetBoardWidth(int width) {
  if (width != this->width() || width != height()) resize(width, width);
}

void TChessBoardView::OrganizeBitmaps() {
  const QImage& source =
      PieceSets::IsValidPieceSet(m_customSet) ? m_customSet : PieceSets::Standard(m_standardSize);
  m_pieceSize = source.height() / 4;
  m_pieces = PieceSets::Organize(source);
}

QRect TChessBoardView::SquareRect(int sq) const {
  if (sq < 1 || sq > 64) return {};
  int s = m_geometry.squareSize;
  return QRect(m_geometry.SquareLeft(sq), m_geometry.SquareTop(sq), s, s);
}

// --- painting -----------------------------------------------------------------

void TChessBoardView::FillArea(QPainter& p, const QRect& r, const QColor& colour, const QPixmap& tile) const {
  // Tiles start at the control's corner so the tiles of all squares line up.
  if (!tile.isNull())
    p.drawTiledPixmap(r, tile, r.topLeft());
  else
    p.fillRect(r, colour);
}

void TChessBoardView::DrawBorder(QPainter& p) const {
  const int s = m_geometry.squareSize, b = m_geometry.borderSize, w = m_geometry.Width();
  const bool turned = m_geometry.whiteOnTop;
  p.save();
  QRegion border = QRegion(0, 0, w, w).subtracted(QRegion(b, b, 8 * s, 8 * s));
  p.setClipRegion(border);
  FillArea(p, QRect(0, 0, w, w), m_borderColor, m_borderBitmap);

  p.setFont(m_coordFont);
  p.setPen(m_coordColour);
  p.setBackgroundMode(Qt::TransparentMode);
  QFontMetrics fm(m_coordFont);
  int fontSize = QFontInfo(m_coordFont).pixelSize();
  int m = (b - fontSize) / 2 + 1;
  int q = (s - fontSize) / 2;
  int t = fm.height() / 4;
  auto text = [&](int x, int y, const QString& str) {
    p.drawText(QRect(x, y, std::max(s, b) * 2, fm.height() + 2), Qt::AlignLeft | Qt::AlignTop, str);
  };
  for (int k = 0; k < 8; ++k) {
    QString rank = QString::number(turned ? k + 1 : 8 - k);
    QString file(QChar(turned ? kFilesTurned[k] : kFiles[k]));
    if (m_displayCoords & unsigned(DisplayCoords::West)) text(m, k * s + b + q, rank);
    if (m_displayCoords & unsigned(DisplayCoords::East)) text(w + m - b, k * s + b + q, rank);
    if (m_displayCoords & unsigned(DisplayCoords::North)) text(k * s + b + q, m - t, file);
    if (m_displayCoords & unsigned(DisplayCoords::South)) text(k * s + b + q, w + m - b - t, file);
  }
  p.setClipping(false);
  p.setPen(m_lineStyle);
  p.setBrush(Qt::NoBrush);
  p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(w - 1, 0), QPoint(w - 1, w - 1), QPoint(0, w - 1)}));
  p.drawPolygon(QPolygon({QPoint(b - 1, b - 1), QPoint(w - b, b - 1), QPoint(w - b, w - b), QPoint(b - 1, w - b)}));
  p.restore();
}

void TChessBoardView::DrawBoard(QPainter& p) const {
  const int s = m_geometry.squareSize, b = m_geometry.borderSize, w = m_geometry.Width();
  p.save();
  for (int light = 0; light < 2; ++light) {
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        if (((col + row) % 2 == 0) != (light == 1)) continue;
        QRect r(col * s + b, row * s + b, s, s);
        if (light)
          FillArea(p, r, m_lightColor, m_squareLight);
        else
          FillArea(p, r, m_darkColor, m_squareDark);
      }
    }
  }
  if (m_boardLines) {
    p.setPen(QPen(Qt::black, 1));
    for (int j = 1; j <= 7; ++j) {
      p.drawLine(j * s + b, b, j * s + b, w - b);
      p.drawLine(b, j * s + b, w - b, j * s + b);
    }
  }
  p.restore();
}

void TChessBoardView::DrawChessPiece(QPainter& p, int x, int y, char piece) const {
  int index = PieceSets::PieceToInt(piece);
  if (index < 0 || m_pieces[static_cast<size_t>(index)].isNull()) return;
  p.drawPixmap(x, y, m_pieces[static_cast<size_t>(index)]);
}

void TChessBoardView::DrawPiece(QPainter& p, int sq, char piece) const {
  QRect r = SquareRect(sq);
  int offset = (m_geometry.squareSize - m_pieceSize) / 2;
  DrawChessPiece(p, r.left() + offset, r.top() + offset, piece);
}

void TChessBoardView::DrawPieces(QPainter& p) const {
  std::string text = Text();
  for (int sq = 1; sq <= 64; ++sq) {
    if (m_dragging && sq == m_dragSource) continue;  // the piece travels with the mouse
    char piece = PieceAt(text, sq);
    if (piece != ' ') DrawPiece(p, sq, piece);
  }
}

void TChessBoardView::ClearSquare(QPainter& p, int sq) const {
  QRect r = SquareRect(sq);
  if (r.isNull()) return;
  p.save();
  p.setClipRect(r);
  bool light = (m_geometry.Column(sq) + m_geometry.Row(sq)) % 2 == 0;
  if (light)
    FillArea(p, r, m_lightColor, m_squareLight);
  else
    FillArea(p, r, m_darkColor, m_squareDark);
  if (m_boardLines) {
    const int s = m_geometry.squareSize, b = m_geometry.borderSize, w = m_geometry.Width();
    p.setPen(QPen(Qt::black, 1));
    for (int j = 1; j <= 7; ++j) {
      p.drawLine(j * s + b, b, j * s + b, w - b);
      p.drawLine(b, j * s + b, w - b, j * s + b);
    }
  }
  p.restore();
}

void TChessBoardView::paintEvent(QPaintEvent*) {
  if (m_dragging && Text() != m_dragStartText) PositionChanged();
  SyncGeometry();
  QPainter p(this);
  DrawBorder(p);
  DrawBoard(p);
  DrawPieces(p);
  if (m_dragging) {
    int half = m_geometry.squareSize / 2;
    DrawChessPiece(p, m_dragPos.x() - half, m_dragPos.y() - half, m_dragPiece);
  }
}

void TChessBoardView::SyncGeometry() {
  // The board stays square; the square size follows the control's size.
  m_geometry.squareSize = m_geometry.SquareSizeFor(width(), height());
  SetBoardWidth(m_geometry.Width());
}

void TChessBoardView::resizeEvent(QResizeEvent*) {
  SyncGeometry();
  update();
}

bool TChessBoardView::event(QEvent* e) {
  // Lets the owner start the computer whenever it has the move.
  if (m_hooks.beforeEvent) m_hooks.beforeEvent();
  return QWidget::event(e);
}

// --- input --------------------------------------------------------------------

bool TChessBoardView::InSizingCorner(const QPoint& pt) const {
  return pt.x() >= width() - kCorner && pt.y() >= height() - kCorner && pt.x() < width() && pt.y() < height();
}

bool TChessBoardView::DropAccepted(int target) const {
  if (target == 0) return false;
  if (target == m_dragSource) return true;
  return m_hooks.moveIsLegal && m_hooks.moveIsLegal(m_dragSource, target);
}

void TChessBoardView::mousePressEvent(QMouseEvent* e) {
  QPoint pt = e->position().toPoint();
  if (m_resizable && e->button() == Qt::LeftButton && InSizingCorner(pt)) {
    m_resizing = true;
    return;
  }
  int sq = WindowToSquare(pt.x(), pt.y());
  std::string text = Text();
  if (sq == 0 || PieceAt(text, sq) == ' ') return;
  m_dragSource = sq;
  m_dragPending = true;
  m_dragPiece = PieceAt(text, sq);
  m_dragStartText = text;
  m_pressPos = pt;
}

void TChessBoardView::mouseMoveEvent(QMouseEvent* e) {
  QPoint pt = e->position().toPoint();
  if (m_resizing) {
    int w = std::clamp(std::max(pt.x(), pt.y()), m_resizeMin, std::max(m_resizeMin, m_resizeMax));
    SetBoardWidth(w);
    SyncGeometry();
    update();
    return;
  }
  if ((m_dragPending || m_dragging) && Text() != m_dragStartText) {
    PositionChanged();  // the position moved under the drag
    return;
  }
  if (m_dragPending && !m_dragging) {
    if ((pt - m_pressPos).manhattanLength() < QApplication::startDragDistance()) return;
    m_dragging = true;
  }
  if (m_dragging) {
    m_dragPos = pt;
    setCursor(DropAccepted(WindowToSquare(pt.x(), pt.y())) ? Qt::ClosedHandCursor : Qt::ForbiddenCursor);
    update();
    return;
  }
  if (m_resizable && InSizingCorner(pt)) {
    if (!m_cursorIsSizing) m_savedCursor = cursor();
    m_cursorIsSizing = true;
    setCursor(Qt::SizeFDiagCursor);
  } else if (m_cursorIsSizing) {
    m_cursorIsSizing = false;
    setCursor(m_savedCursor);
  }
}

void TChessBoardView::mouseReleaseEvent(QMouseEvent* e) {
  QPoint pt = e->position().toPoint();
  if (m_resizing) {
    m_resizing = false;
    return;
  }
  if (!m_dragging) {
    m_dragPending = false;
    return;
  }
  if (Text() != m_dragStartText) {
    PositionChanged();
    return;
  }
  int source = m_dragSource;
  int target = WindowToSquare(pt.x(), pt.y());
  bool accepted = DropAccepted(target);
  EndDrag();
  if (!accepted) {
    // Cancelled: the piece goes back where the model has it.
    if (m_hooks.illegalMove) m_hooks.illegalMove(source);
    return;
  }
  if (target != source && m_hooks.move) m_hooks.move(source, target);
}

void TChessBoardView::EndDrag() {
  m_dragging = false;
  m_dragPending = false;
  m_dragStartText.clear();
  setCursor(m_cursorIsSizing ? m_savedCursor : QCursor());
  m_cursorIsSizing = false;
  update();
}

void TChessBoardView::PositionChanged() {
  // Only a real change of the placement ends a drag; a plain repaint does not.
  if ((m_dragging || m_dragPending) && Text() != m_dragStartText) EndDrag();
  update();
}
