#include "platform/ui/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/ui/TextCodec.h"

void QtClipboard::SetText(const std::string& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(ToQString(text));
}
