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

inline const std::string& FuzzScratchFolder() {
  static const std::string path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  return path;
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
