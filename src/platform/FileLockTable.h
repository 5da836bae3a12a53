#pragma once
// The kernel's table of file locks (/proc/locks): the one word on whether a
// file is locked when nobody lets us open it (another user's private file).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A locked file as the table names it: its file system's device and its inode.
struct LockedFile {
  unsigned major = 0, minor = 0;
  uint64_t inode = 0;
  int pid = 0;  // the holder, as the table's reader sees it (0: not shown; -1: no process; below: another machine's)
  bool operator==(const LockedFile&) const = default;
};

// The files the table's text shows a lock on (of any kind; a waiter holds
// none). nullopt when a line is not in the table's format: the lock we look
// for could be the one that was not read.
std::optional<std::vector<LockedFile>> ParseFileLockTable(std::string_view text);

// Whether a lock in `table` may be on the file with inode `inode`. The inode
// alone decides: some file systems (btrfs subvolumes, overlay layers) give
// stat(2) another device than the table shows. A lock on the same number on
// another device can only make a file look held, never free.
bool MayBeLocked(const std::vector<LockedFile>& table, uint64_t inode);

// The live table, or nullopt when it cannot be read or cannot be shown to
// hold every lock: the table leaves out the locks of processes its reader
// cannot see (SeesEveryProcess, platform/ProcessList.h). Then nobody can
// tell from it that a file is free.
std::optional<std::vector<LockedFile>> ReadFileLockTable();
