#include "mainwin/RunningCopies.h"

#include <string>

namespace {

// The kernel marks the executable of a copy started before an update.
std::string ExecutablePath(std::string path) {
  constexpr std::string_view kDeleted = " (deleted)";
  if (path.size() > kDeleted.size() && path.compare(path.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0)
    path.resize(path.size() - kDeleted.size());
  return path;
}

}  // namespace

std::vector<int> RunningCopies(const std::vector<ProcessInfo>& processes, const ProcessInfo& self) {
  std::vector<int> copies;
  const std::string own = ExecutablePath(self.path);
  for (const ProcessInfo& p : processes) {
    if (p.uid != self.uid) continue;
    // Our own executable unreadable (it should not be): the kernel's name.
    const bool same = own.empty() ? !self.name.empty() && p.name == self.name : ExecutablePath(p.path) == own;
    if (same) copies.push_back(p.pid);
  }
  return copies;
}
