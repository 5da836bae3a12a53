#include "platform/ui/QtEventLoop.h"

#include "platform/HandlerScope.h"

void QtEventLoop::Watch(int fd, Callback onReadable) {
  Unwatch(fd);
  Entry e;
  e.callback = std::make_shared<Callback>(std::move(onReadable));
  e.notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  std::weak_ptr<Callback> weak = e.callback;
  connect(e.notifier.get(), &QSocketNotifier::activated, this, [weak]() {
    const HandlerScope scope;  // no modal loop from a socket callback
    if (auto cb = weak.lock()) (*cb)();
  });
  m_entries[fd] = std::move(e);
}

void QtEventLoop::Unwatch(int fd) {
  auto it = m_entries.find(fd);
  if (it == m_entries.end()) return;
  it->second.notifier->setEnabled(false);
  // The notifier may be the sender of the running slot: delete it later.
  it->second.notifier.release()->deleteLater();
  m_entries.erase(it);
}
