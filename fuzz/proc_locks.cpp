// The kernel's lock table (/proc/locks), read to judge another user's lock
// file before it is replaced.
//
// The input is read twice. As the table's text: a table that is read has at
// most one held file per line; appending a line that is not in the table's
// format makes the whole table unreadable (a lock the reader skipped could be
// the one it looks for). As locks, 20 bytes each (see TableLine): the target
// writes each as the kernel prints it and checks that every held lock is read
// back, in order, with its device, inode and holder; waiters and locks on no
// inode give nothing; a file may be locked exactly when the table holds a
// lock on its inode, whoever holds it (no process, or another machine).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/FileLockTable.h"

namespace {

constexpr size_t kLockBytes = 20;

uint64_t Bytes(const uint8_t* at, size_t n) {
  uint64_t v = 0;
  for (size_t i = 0; i < n; ++i) v |= uint64_t(at[i]) << (8 * i);
  return v;
}

// One lock as the kernel prints it (fs/locks.c, lock_get_status). Byte 0:
// bits 0-2 the kind, bit 3 a waiter (bits 6-7 its depth), bit 4 no inode,
// bit 5 a range that ends at a number; byte 1: bits 0-1 the access, bit 2 a
// lock another machine holds (a remote file system's, shown with a pid of 0
// or below); bytes 2-3 the major, 4-6 the minor, 7-14 the inode (the whole
// unsigned long the kernel prints), 15-18 the pid; byte 19 the range's start.
// Adds the lock the reader must give back, if any.
std::string TableLine(size_t number, const uint8_t* b, std::vector<LockedFile>& held) {
  static const char* const kKinds[][2] = {
      {"POSIX ", " ADVISORY "}, {"FLOCK ", " ADVISORY "}, {"OFDLCK", " ADVISORY "}, {"ACCESS", " ADVISORY "},
      {"LEASE ", " ACTIVE    "}, {"LEASE ", " BREAKING  "}, {"LEASE ", " BREAKER   "}, {"DELEG ", " ACTIVE    "}};
  static const char* const kAccess[] = {"READ ", "WRITE", "UNLCK", "WRITE"};
  const unsigned kind = b[0] & 7;
  const bool waiter = b[0] & 8, noInode = b[0] & 0x10, rangeEnd = b[0] & 0x20;
  std::string line = std::to_string(number) + ": ";
  if (waiter) line += std::string((b[0] >> 6) & 3, ' ') + "-> ";
  // A lock of an open file description has no process.
  const bool ofd = kind == 2;
  const bool remote = b[1] & 4;
  const int pid = ofd ? -1 : remote ? -int(Bytes(b + 15, 4) & 0x7fffffff) : int(Bytes(b + 15, 4) & 0x7fffffff);
  // A byte-range lock on no inode says so where the others say ADVISORY.
  const bool byteRange = kind < 4;
  line += std::string(kKinds[kind][0]) + (noInode && byteRange ? " *NOINODE* " : kKinds[kind][1]) + " " +
          kAccess[b[1] & 3] + " " + std::to_string(pid) + " ";
  if (noInode) {
    line += "<none>:0 ";
  } else {
    LockedFile file;
    file.major = unsigned(Bytes(b + 2, 2) & 0xfff);
    file.minor = unsigned(Bytes(b + 4, 3) & 0xfffff);
    file.inode = Bytes(b + 7, 8);
    file.pid = pid;
    char device[32];
    std::snprintf(device, sizeof device, "%02x:%02x:", file.major, file.minor);
    line += device + std::to_string(file.inode) + " ";
    if (!waiter) held.push_back(file);
  }
  line += std::to_string(b[19]) + " " + (rangeEnd ? std::to_string(uint32_t(b[19]) + b[1]) : std::string("EOF"));
  return line + "\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto table = ParseFileLockTable(text);
  if (table) Check(table->size() <= size_t(std::count(text.begin(), text.end(), '\n')) + 1);
  Check(!ParseFileLockTable(text + "\n1: FLOCK ADVISORY WRITE 1 zz:00:1 0 EOF\n"));

  std::string printed;
  std::vector<LockedFile> held;
  for (size_t at = 0; at + kLockBytes <= size; at += kLockBytes)
    printed += TableLine(at / kLockBytes + 1, data + at, held);
  const auto read = ParseFileLockTable(printed);
  Check(read.has_value());
  Check(*read == held);
  for (const LockedFile& file : held) Check(MayBeLocked(*read, file.inode));
  uint64_t free = 0;
  while (std::any_of(held.begin(), held.end(), [&](const LockedFile& f) { return f.inode == free; })) ++free;
  Check(!MayBeLocked(*read, free));
  return 0;
}
