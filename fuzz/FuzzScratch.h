#pragma once
// Where a fuzz target's reader gets its bytes: a memory stream where the
// reader takes a stream (no disk write per input), else a file in a scratch
// folder of this run (never a fixed /tmp name).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// In memory (/dev/shm) where the machine has it: the program's saves sync
// every file they write, which on a disk slows a target that saves per input
// a hundredfold. Removed when the run ends.
inline const std::string& FuzzScratchFolder() {
  static const struct Folder {
    std::string path;
    Folder() {
      const std::filesystem::path base =
          ::access("/dev/shm", W_OK) == 0 ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
      path = (base / "orv-fuzz-XXXXXX").string();
      if (!::mkdtemp(path.data())) std::abort();
    }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } folder;
  return folder.path;
}

// The input as a read-only stream; the caller closes it (a reader that takes
// it over does). The input outlives the stream within one run.
inline std::FILE* FuzzInputStream(const uint8_t* data, size_t size) {
  static char empty = 0;
  void* bytes = size ? const_cast<uint8_t*>(data) : static_cast<void*>(&empty);
  std::FILE* stream = ::fmemopen(bytes, size, "r");
  if (!stream) std::abort();
  return stream;
}
