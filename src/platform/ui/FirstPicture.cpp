#include "platform/ui/FirstPicture.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

#include "platform/LargePages.h"

void ReadyFirstPicture(QWidget& window) {
  QBackingStore* store = window.isVisible() ? window.backingStore() : nullptr;
  if (!store) return;
  // Made here in the size the first paint would make it in: that paint then
  // finds it made.
  if (store->size() != window.size()) store->resize(window.size());
  const auto* picture = dynamic_cast<const QImage*>(store->paintDevice());
  if (!picture || picture->isNull()) return;
  FaultInForWriting(picture->constBits(), static_cast<size_t>(picture->sizeInBytes()));
}
