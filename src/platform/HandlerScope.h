#pragma once

// Marks the handlers of the main loop that must never start a modal loop
// (a dialog's exec(), a message box): the 100-ms tick and the socket
// callbacks. Qt does not fire a timer again while its handler runs, so a
// dialog opened inside the tick would find the tick standing still. Modal
// work asked for inside a scope is posted and runs once the handler returns.
class HandlerScope {
 public:
  HandlerScope() { ++Depth(); }
  ~HandlerScope() { --Depth(); }
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;

  static bool Active() { return Depth() > 0; }

 private:
  static int& Depth() {
    thread_local int depth = 0;
    return depth;
  }
};
