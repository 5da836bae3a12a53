#include "platform/ui/StartupWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <QBackingStore>
#include <QDBusConnection>
#include <QImage>
#include <QImageReader>
#include <QWidget>

#include "platform/LargePages.h"

StartupWarmUp::StartupWarmUp() : m_thread([this] { Run(); }) {}

StartupWarmUp::~StartupWarmUp() { Join(); }

void StartupWarmUp::ApplicationMade(std::function<void()> beside) {
  {
    std::lock_guard lock(m_mutex);
    m_applicationMade = true;
    m_changed.notify_all();
  }
  if (beside && !m_besideThread.joinable()) m_besideThread = std::thread(std::move(beside));
}

void StartupWarmUp::Join() {
  {
    std::lock_guard lock(m_mutex);
    m_ending = true;
    m_changed.notify_all();
  }
  if (m_thread.joinable()) m_thread.join();
  if (m_besideThread.joinable()) m_besideThread.join();
}

void StartupWarmUp::Run() {
  // Loads the default configuration and the font caches it names, once for
  // the process; the toolkit's own call then finds them loaded.
  FcInit();
  {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_applicationMade || m_ending; });
    if (!m_applicationMade) return;
  }
  QDBusConnection::sessionBus();
  QImageReader::supportedImageFormats();
}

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
