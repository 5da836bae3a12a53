#pragma once
#include <QObject>
#include <QSocketNotifier>
#include <map>
#include <memory>

#include "platform/EventLoop.h"

// EventLoop over Qt's loop: a QSocketNotifier per watched descriptor. Works in
// nested loops (modal dialogs), as the program relies on.
class QtEventLoop final : public QObject, public EventLoop {
  Q_OBJECT
 public:
  explicit QtEventLoop(QObject* parent = nullptr) : QObject(parent) {}
  void Watch(int fd, Callback onReadable) override;
  void Unwatch(int fd) override;

 private:
  struct Entry {
    std::unique_ptr<QSocketNotifier> notifier;
    std::shared_ptr<Callback> callback;
  };
  std::map<int, Entry> m_entries;
};
