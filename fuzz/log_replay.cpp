// A saved server log as the log-file replay reads it, line by line, before
// the lines go to the log parser. The input is the file.
//
// Checks: the reader yields exactly one line per line of the file, in order,
// each without its line feed, cut at the first zero byte and at the longest
// line the replay keeps; a zero byte or an over-long line never swallows the
// next line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "rcon/LogReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::FILE* f = ::fmemopen(bytes.data(), bytes.size(), "r");
  if (!f) std::abort();
  const std::string_view input(bytes);
  const std::atomic<bool> stop{false};
  std::string line;
  size_t from = 0;
  while (ReadReplayLine(f, line, stop)) {
    if (from >= input.size()) std::abort();  // more lines than the file holds
    size_t end = input.find('\n', from);
    if (end == std::string_view::npos) end = input.size();
    std::string_view expected = input.substr(from, end - from);
    expected = expected.substr(0, expected.find('\0'));
    if (expected.size() > CLogReplay::kMaxLine) expected = expected.substr(0, CLogReplay::kMaxLine);
    if (line != expected) std::abort();
    from = end + 1;
  }
  if (from < input.size()) std::abort();  // a line was lost
  std::fclose(f);
  return 0;
}
