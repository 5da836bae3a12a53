#include "mainwin/ui/ToolbarImages.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <array>

namespace {

enum class Drawn { Letters, Funnel, FunnelPanel, OnMark };

struct ImageSpec {
  const char* names[2];  // theme names, tried in order (null: none)
  Drawn drawn;           // drawn when no theme has them
  const char* letters;   // for Drawn::Letters
  QRgb colour;
};

// Image index -> icon; the order is the toolbar image list's.
constexpr ImageSpec kImages[kToolbarImageCount] = {
    {{"media-playback-start", nullptr}, Drawn::Letters, "Go", 0xff2e7d32},      // 0 start game
    {{nullptr, nullptr}, Drawn::Letters, "PB", 0xff1565c0},                     // 1 PunkBuster
    {{nullptr, nullptr}, Drawn::Letters, "CD", 0xff6a1b9a},                     // 2 Cheating Death
    {{"list-add", nullptr}, Drawn::Letters, "+", 0xff2e7d32},                   // 3 add server
    {{"bookmark-new", nullptr}, Drawn::Letters, "F+", 0xffef6c00},              // 4 add to favourites
    {{"dialog-password", nullptr}, Drawn::Letters, "Pw", 0xff5d4037},           // 5 password
    {{"edit-delete", nullptr}, Drawn::Letters, "X", 0xffc62828},                // 6 delete server
    {{"edit-clear-all", "edit-clear"}, Drawn::Letters, "XX", 0xffc62828},       // 7 delete list
    {{"edit-find", nullptr}, Drawn::Letters, "?", 0xff37474f},                  // 8 find
    {{"go-next", nullptr}, Drawn::Letters, "?>", 0xff37474f},                   // 9 continue find
    {{"network-transmit-receive", nullptr}, Drawn::Letters, "P*", 0xff00838f},  // 10 ping all
    {{"view-refresh", nullptr}, Drawn::Letters, "Pl", 0xff00838f},              // 11 ping shown
    {{"network-transmit", nullptr}, Drawn::Letters, "P1", 0xff00838f},          // 12 ping highlighted
    {{"network-workgroup", "network-server"}, Drawn::Letters, "M", 0xff283593}, // 13 get list
    {{"media-playlist-repeat", nullptr}, Drawn::Letters, "A", 0xff78909c},      // 14 AutoPing off
    {{nullptr, nullptr}, Drawn::Funnel, nullptr, 0xff455a64},                   // 15 apply filter
    {{"process-stop", nullptr}, Drawn::Letters, "S", 0xffc62828},               // 16 stop
    {{"system-users", "avatar-default"}, Drawn::Letters, "Pl", 0xff4e342e},     // 17 players list
    {{"document-properties", nullptr}, Drawn::Letters, "R", 0xff4e342e},        // 18 rules list
    {{nullptr, nullptr}, Drawn::FunnelPanel, nullptr, 0xff455a64},              // 19 filter panel
    {{"utilities-terminal", nullptr}, Drawn::Letters, ">_", 0xff212121},        // 20 rcon section
    {{"view-fullscreen", nullptr}, Drawn::Letters, "[]", 0xff212121},           // 21 rcon only
    {{"x-office-address-book", nullptr}, Drawn::Letters, "B", 0xff558b2f},      // 22 buddy list
    {{"x-office-spreadsheet", nullptr}, Drawn::Letters, "DB", 0xff4527a0},      // 23 player database
    {{"help-contents", "help-browser"}, Drawn::Letters, "?", 0xff1565c0},       // 24 help
    {{"help-about", nullptr}, Drawn::Letters, "i", 0xff1565c0},                 // 25 about
    {{"emblem-favorite", nullptr}, Drawn::Letters, "F-", 0xffef6c00},           // 26 remove favourite
    {{nullptr, nullptr}, Drawn::OnMark, nullptr, 0xff2e7d32},                   // 27 AutoPing on: 14 marked
};

// $XDG_DATA_HOME and $XDG_DATA_DIRS (or their defaults), each with its icons.
QStringList IconFolders() {
  QStringList folders;
  for (const QString& d : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) folders << d + "/icons";
  return folders;
}

void DrawFunnel(QPainter& p, const QRectF& r, const QColor& c) {
  QPainterPath funnel;
  funnel.moveTo(r.left(), r.top());
  funnel.lineTo(r.right(), r.top());
  funnel.lineTo(r.center().x() + r.width() / 8, r.center().y());
  funnel.lineTo(r.center().x() + r.width() / 8, r.bottom());
  funnel.lineTo(r.center().x() - r.width() / 8, r.bottom() - r.height() / 6);
  funnel.lineTo(r.center().x() - r.width() / 8, r.center().y());
  funnel.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPath(funnel);
}

QPixmap Draw(const ImageSpec& spec) {
  const int n = kToolbarImageSize;
  QPixmap pm(n, n);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor colour = QColor::fromRgba(spec.colour);
  switch (spec.drawn) {
    case Drawn::Letters: {
      p.setPen(Qt::NoPen);
      p.setBrush(colour);
      p.drawRoundedRect(QRectF(0.5, 0.5, n - 1, n - 1), 3, 3);
      QFont f = p.font();
      f.setPixelSize(spec.letters[1] ? 8 : 11);
      f.setBold(true);
      p.setFont(f);
      p.setPen(Qt::white);
      p.drawText(QRect(0, 0, n, n), Qt::AlignCenter, QString::fromLatin1(spec.letters));
      break;
    }
    case Drawn::Funnel: DrawFunnel(p, QRectF(1, 2, n - 2, n - 3), colour); break;
    case Drawn::OnMark:
      // The AutoPing image with a green "on" dot, whatever theme drew it.
      p.drawPixmap(0, 0, ToolbarImage(14).pixmap(n));
      p.setPen(QPen(Qt::white, 1));
      p.setBrush(colour);
      p.drawEllipse(QRectF(n - 8.5, n - 8.5, 8, 8));
      break;
    case Drawn::FunnelPanel:
      p.setPen(QPen(colour, 1));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(0.5, 0.5, n - 1, n - 1));
      DrawFunnel(p, QRectF(4, 4, n - 8, n - 7), colour);
      break;
  }
  return pm;
}

}  // namespace

void UseInstalledIconThemes() {
  static bool done = false;
  if (done) return;
  done = true;
  QStringList paths = QIcon::themeSearchPaths();
  for (const QString& f : IconFolders())
    if (!paths.contains(f) && QDir(f).exists()) paths << f;
  QIcon::setThemeSearchPaths(paths);
  // Without a desktop (offscreen, a bare window manager) no theme is named,
  // or only the base theme: the installed Adwaita then, which falls back to
  // the base theme as every theme does, else the base theme alone. (Naming
  // the base theme first would look through each of its hundreds of folders
  // for every image before Adwaita.)
  if (const QString named = QIcon::themeName(); named.isEmpty() || named == QLatin1String("hicolor")) {
    const bool adwaita = std::any_of(paths.cbegin(), paths.cend(), [](const QString& folder) {
      return QFileInfo::exists(folder + QStringLiteral("/Adwaita/index.theme"));
    });
    QIcon::setThemeName(adwaita ? QStringLiteral("Adwaita") : QStringLiteral("hicolor"));
  }
  const QString fallback = QIcon::fallbackThemeName();
  if (fallback.isEmpty() || fallback == QLatin1String("hicolor")) QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

QIcon ToolbarImage(int image) {
  if (image < 0 || image >= kToolbarImageCount) return {};
  static std::array<QIcon, kToolbarImageCount> cache;
  QIcon& icon = cache[static_cast<size_t>(image)];
  if (!icon.isNull()) return icon;
  UseInstalledIconThemes();
  const ImageSpec& spec = kImages[image];
  for (const char* name : spec.names) {
    if (!name) continue;
    QIcon themed = QIcon::fromTheme(QString::fromLatin1(name));
    if (!themed.isNull() && !themed.pixmap(kToolbarImageSize).isNull()) {
      icon = themed;
      return icon;
    }
  }
  icon = QIcon(Draw(spec));
  return icon;
}
