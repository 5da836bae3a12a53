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
  std::signal(SIGTERM, OnTerminate);
  std::signal(SIGINT, OnTerminate);
}

CQuitSignals::~CQuitSignals() {
  if (!m_notifier) return;
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
  m_notifier.reset();
  for (int& fd : g_signalPipe) {
    ::close(fd);
    fd = -1;
  }
}
