#pragma once
#include <functional>

class ProcessSpawner;

// The logic of the "Waiting" dialog: keeps orv waiting while a user tool
// runs. The main tick polls it; Cancel ends the wait, the tool keeps running.
class CWaitProcess {
 public:
  // `sleep` is the fixed pause of a poll (on the injected clock in tests).
  CWaitProcess(ProcessSpawner& processes, int pid, std::function<void(int ms)> sleep)
      : m_processes(processes), m_pid(pid), m_sleep(std::move(sleep)) {}

  // One poll: true while the tool still runs. A missing id, a process that
  // cannot be seen or one that has ended sets the id to 0 and ends the wait.
  bool PollProcess();
  void Cancel() { m_done = true; }
  bool Done() const { return m_done; }
  int Pid() const { return m_pid; }

  static constexpr int kPollPauseMs = 500;

 private:
  ProcessSpawner& m_processes;
  int m_pid;
  std::function<void(int)> m_sleep;
  bool m_done = false;
};
