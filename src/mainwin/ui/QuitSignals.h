#pragma once
// A polite kill (a logout, `kill`, Ctrl+C, a closed terminal) closes the
// window the normal way, so the settings and the list are saved, but with
// nobody there to answer a box. The signal only writes a byte into a pipe; the window's loop reads it.
#include <memory>
#include <vector>

class CMainDlg;
class QSocketNotifier;

class CQuitSignals {
 public:
  // Handles SIGTERM, SIGINT and SIGHUP (the last two unless they were ignored
  // when the program started) for `window` while the object lives.
  explicit CQuitSignals(CMainDlg& window);
  ~CQuitSignals();
  CQuitSignals(const CQuitSignals&) = delete;
  CQuitSignals& operator=(const CQuitSignals&) = delete;

 private:
  std::unique_ptr<QSocketNotifier> m_notifier;
  std::vector<int> m_signals;  // the ones handled here
};
