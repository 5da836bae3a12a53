// Writes the programs' icons, drawn by the same code as their windows', as
// PNG files in the freedesktop icon-theme layout, for installing:
//   orv-icon-writer OUT_FOLDER SIZE...
// makes OUT_FOLDER/hicolor/SIZExSIZE/apps/{orv,chess}.png.
#include <QApplication>
#include <QDir>
#include <cstdio>

#include "chess/ui/ChessIcon.h"
#include "mainwin/ui/TrayImages.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: orv-icon-writer OUT_FOLDER SIZE...\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  for (int i = 2; i < argc; ++i) {
    const int size = QString(argv[i]).toInt();
    if (size <= 0 || size > 1024) {
      std::fprintf(stderr, "orv-icon-writer: bad size %s\n", argv[i]);
      return 2;
    }
    const QString folder = QString("%1/hicolor/%2x%2/apps").arg(out).arg(size);
    if (!QDir().mkpath(folder) || !ProgramIconImage(size).save(folder + "/orv.png") ||
        !ChessIconImage(size).save(folder + "/chess.png")) {
      std::fprintf(stderr, "orv-icon-writer: cannot write %s\n", qPrintable(folder));
      return 1;
    }
  }
  return 0;
}
