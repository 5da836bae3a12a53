#pragma once
// A target's own check: aborts, so the fuzzer keeps the input, and names the
// file and line of the check that failed (the caller's, not this header's).
#include <cstdio>
#include <cstdlib>

inline void Check(bool ok, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "%s:%d: check failed\n", file, line);
  std::abort();
}
