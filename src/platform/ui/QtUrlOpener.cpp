#include "platform/ui/QtUrlOpener.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include "platform/ui/TextCodec.h"

bool QtUrlOpener::OpenAddress(const std::string& url) {
  QUrl u(ToQString(url), QUrl::TolerantMode);
  return u.isValid() && QDesktopServices::openUrl(u);
}

bool QtUrlOpener::OpenFile(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path))));
}
