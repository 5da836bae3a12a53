#include "session/WaitProcess.h"

#include "platform/ProcessSpawner.h"

bool CWaitProcess::PollProcess() {
  if (m_done) return false;
  if (m_pid != 0 && m_pid != -1 && m_processes.IsRunning(m_pid)) {
    if (m_sleep) m_sleep(kPollPauseMs);
    // Asked again after the pause: the process may have ended meanwhile.
    if (m_processes.IsRunning(m_pid)) return true;
  }
  m_pid = 0;
  m_done = true;
  return false;
}
