// The kernel's lock table (/proc/locks), read to judge another user's lock
// file before it is replaced.
//
// Checks: a table that is read has at most one held file per line; appending a line that is not in the
// table's format makes the whole table unreadable (a lock the reader skipped
// could be the one it looks for).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "platform/FileLockTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto table = ParseFileLockTable(text);
  if (table) Check(table->size() <= size_t(std::count(text.begin(), text.end(), '\n')) + 1);
  Check(!ParseFileLockTable(text + "\n1: FLOCK ADVISORY WRITE 1 zz:00:1 0 EOF\n"));
  return 0;
}
