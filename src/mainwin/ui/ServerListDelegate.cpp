#include "mainwin/ui/ServerListDelegate.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <map>

#include "controls/SortListCtrl.h"
#include "core/ServerRecord.h"
#include "platform/ui/TextCodec.h"

namespace {

using namespace ListPaint;

QColor FromColorRef(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

std::string& FlagFolderSetting() {
  static std::string folder = "/usr/share/flags/countries/16x11";
  return folder;
}

// Loaded flags by file name; a null pixmap remembers a missing file.
std::map<std::string, QPixmap>& FlagCache() {
  static std::map<std::string, QPixmap> cache;
  return cache;
}

// A small badge: rounded box in `back` with one or two letters.
QPixmap Badge(const QColor& back, const char* letters, const QColor& ink = Qt::white) {
  QPixmap pm(kStripIconSize, kStripIconSize);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(back.darker(150));
  p.setBrush(back);
  p.drawRoundedRect(QRectF(0.5, 1.5, 15, 13), 3, 3);
  QFont font = QApplication::font();
  font.setPixelSize(letters[1] ? 8 : 10);
  font.setBold(true);
  p.setFont(font);
  p.setPen(ink);
  p.drawText(QRect(0, 1, 16, 14), Qt::AlignCenter, QString::fromLatin1(letters));
  return pm;
}

QPixmap Padlock() {
  QPixmap pm(kStripIconSize, kStripIconSize);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x60, 0x60, 0x60), 2));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(4, 1.5, 8, 9), 0, 180 * 16);
  p.drawLine(QPointF(4, 6), QPointF(4, 8));
  p.drawLine(QPointF(12, 6), QPointF(12, 8));
  p.setPen(QColor(0x80, 0x60, 0x00));
  p.setBrush(QColor(0xE8, 0xB8, 0x20));
  p.drawRoundedRect(QRectF(2.5, 7.5, 11, 8), 1.5, 1.5);
  p.fillRect(QRectF(7.5, 10, 1, 3), QColor(0x50, 0x40, 0x00));
  return pm;
}

// A shield: green on, red crossed off, grey with a question mark unknown.
QPixmap Shield(const QColor& fill, const char* mark) {
  QPixmap pm(kStripIconSize, kStripIconSize);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.moveTo(8, 0.5);
  path.lineTo(14.5, 3);
  path.cubicTo(14.5, 10, 11, 13.5, 8, 15.5);
  path.cubicTo(5, 13.5, 1.5, 10, 1.5, 3);
  path.closeSubpath();
  p.setPen(fill.darker(160));
  p.setBrush(fill);
  p.drawPath(path);
  QFont font = QApplication::font();
  font.setPixelSize(9);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 1, 16, 13), Qt::AlignCenter, QString::fromLatin1(mark));
  return pm;
}

// The list's own back colour and text colour for one cell, then the style draws it.
void PaintPlain(QPainter* painter, QStyleOptionViewItem opt, const CellColors& colours) {
  opt.backgroundBrush = FromColorRef(colours.back);
  opt.palette.setColor(QPalette::Text, FromColorRef(colours.text));
  const QWidget* widget = opt.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

}  // namespace

const std::vector<QPixmap>& StatusStripImages() {
  static const std::vector<QPixmap> images = [] {
    const QColor red(0xC0, 0x20, 0x20), orange(0xE0, 0x80, 0x10), green(0x20, 0x90, 0x30), grey(0x90, 0x90, 0x90);
    std::vector<QPixmap> v(StripIcon::kCount);
    v[StripIcon::kWindows] = Badge(QColor(0x20, 0x60, 0xC0), "W");
    v[StripIcon::kLinux] = Badge(QColor(0x20, 0x20, 0x20), "L", QColor(0xF0, 0xC0, 0x20));
    v[StripIcon::kPassword] = Padlock();
    v[StripIcon::kDedicated] = Badge(QColor(0x50, 0x70, 0x90), "D");
    v[StripIcon::kListen] = Badge(QColor(0xA0, 0xB0, 0xC0), "L", Qt::black);
    v[StripIcon::kPunkBusterRequired] = Badge(red, "PB");
    v[StripIcon::kPunkBusterOptional] = Badge(orange, "PB");
    v[StripIcon::kProxy] = Badge(QColor(0x80, 0x40, 0xA0), "P");
    v[StripIcon::kPaladinRequired] = Badge(red, "PA");
    v[StripIcon::kPaladinOptional] = Badge(orange, "PA");
    v[StripIcon::kCheatingDeathRequired] = Badge(red, "CD");
    v[StripIcon::kCheatingDeathOptional] = Badge(orange, "CD");
    v[StripIcon::kGuard] = Badge(green, "G");
    v[StripIcon::kAnticheatUnknown] = Badge(grey, "?");
    v[StripIcon::kSecureOff] = Shield(red, "x");
    v[StripIcon::kSecureUnknown] = Shield(grey, "?");
    v[StripIcon::kSecureOn] = Shield(green, "");
    v[StripIcon::kHlGuard] = Badge(green, "HG");
    return v;
  }();
  return images;
}

QPixmap CountryFlagImage(const std::string& fileName) {
  auto& cache = FlagCache();
  auto it = cache.find(fileName);
  if (it != cache.end()) return it->second;
  QPixmap pm;
  // Only plain file names from the country table reach here; no path parts.
  if (fileName.find('/') == std::string::npos) pm.load(ToQString(FlagFolderSetting() + "/" + fileName), "PNG");
  cache.emplace(fileName, pm);
  return pm;
}

CServerListDelegate::CServerListDelegate(CSortListCtrl& list, TimeFn time, QObject* parent)
    : QStyledItemDelegate(parent), m_list(list), m_time(std::move(time)) {}

void CServerListDelegate::SetFlagFolder(const std::string& folder) {
  FlagFolderSetting() = folder;
  FlagCache().clear();
}

std::string CServerListDelegate::FlagFolder() { return FlagFolderSetting(); }

void CServerListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  const auto* record = static_cast<const ServerRecord*>(m_list.GetItemData(index.row()));
  const int drawId = ServerDrawId(index.column());
  if (!record || drawId == kDrawDefault) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  if (drawId == kDrawFlag) {
    PaintFlag(painter, option, index, *record);
    return;
  }
  if (drawId == kDrawStatusStrip) {
    PaintStrip(painter, option, *record);
    return;
  }
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  PaintPlain(painter, opt, ServerCellColors(*record, drawId, m_time ? m_time() : ServerPaintTime{}));
}

void CServerListDelegate::PaintFlag(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                    const ServerRecord& record) const {
  // The cell's text looks the country up (and caches it in the record).
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  const QString code = opt.text;
  opt.text.clear();
  PaintPlain(painter, opt, CellColors{});
  const FlagChoice choice = CountryFlagChoice(record.countryIndex);
  if (choice.kind == FlagChoice::kNothing) return;
  const QRect cell = option.rect;
  if (choice.kind == FlagChoice::kImage) {
    const QPixmap flag = CountryFlagImage(choice.fileName);
    if (!flag.isNull()) {
      const int width = std::min({flag.width(), 20, cell.width()});
      painter->drawPixmap(QRect(cell.left(), cell.top() + 1, width, std::min(flag.height(), cell.height() - 1)), flag,
                          QRect(0, 0, width, flag.height()));
      return;
    }
  }
  // No flag image: the short text, one line, vertically centred.
  painter->save();
  painter->setClipRect(cell);
  painter->setPen((option.state & QStyle::State_Selected) ? option.palette.color(QPalette::HighlightedText)
                                                           : QColor(Qt::black));
  painter->drawText(cell.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    code.isEmpty() ? ToQString(choice.code) : code);
  painter->restore();
}

void CServerListDelegate::PaintStrip(QPainter* painter, const QStyleOptionViewItem& option,
                                     const ServerRecord& record) const {
  // The strip stays inside its own cell: a narrow column shows only the icons that fit whole.
  const QRect cell = option.rect;
  painter->fillRect(cell, FromColorRef(StatusStripFill(record)));
  const StripIcons icons = StatusStripIcons(record);
  const int fitting = StatusStripFitting(icons.count, cell.width());
  const auto& images = StatusStripImages();
  const int top = cell.top() + (cell.height() - kStripIconSize) / 2;
  for (int i = 0; i < fitting; ++i) {
    const int x = cell.left() + kStripFirstOffset + i * kStripSlotWidth;
    painter->drawPixmap(x, top, images[static_cast<size_t>(icons.icons[static_cast<size_t>(i)])]);
  }
}

CServerListDelegate* AttachServerListDelegate(CSortListCtrl& list, CServerListDelegate::TimeFn time) {
  auto* delegate = new CServerListDelegate(list, std::move(time), &list);
  list.setItemDelegate(delegate);
  return delegate;
}
