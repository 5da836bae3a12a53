#include "mainwin/ui/QuitSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

#include "mainwin/ui/MainDlg.h"

namespace {
int g_signalPipe[2] = {-1, -1};

void OnTerminate(int) {
  char c = 1;
  (void)!::write(g_signalPipe[1], &c, 1);
}

// A closed terminal hangs up on the programs started from it, and Ctrl+C
// interrupts the foreground job. One started with either ignored (`nohup orv
// &`, or `orv &` from a script, which ignores SIGINT for it) was asked to
// outlive it.
bool IgnoredAtStart(int signal) {
  struct sigaction old{};
  return ::sigaction(signal, nullptr, &old) == 0 && !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN;
}
}  // namespace

CQuitSignals::CQuitSignals(CMainDlg& window) {
  if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  m_notifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
  QObject::connect(m_notifier.get(), &QSocketNotifier::activated, &window, [&window] {
    char c;
    while (::read(g_signalPipe[0], &c, 1) > 0) {
    }
    window.RequestUnattendedQuit();
  });
  m_signals = {SIGTERM};
  for (int s : {SIGINT, SIGHUP})
    if (!IgnoredAtStart(s)) m_signals.push_back(s);
  for (int s : m_signals) std::signal(s, OnTerminate);
}

CQuitSignals::~CQuitSignals() {
  if (!m_notifier) return;
  for (int s : m_signals) std::signal(s, SIG_DFL);
  m_notifier.reset();
  for (int& fd : g_signalPipe) {
    ::close(fd);
    fd = -1;
  }
}
