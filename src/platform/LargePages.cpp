#include "platform/LargePages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {
constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
}  // namespace

void UseLargePagesForHeap(size_t reserve) {
  // Set before any check and left set, whatever follows.
  if (mallopt(M_TOP_PAD, static_cast<int>(reserve)) != 1) return;
  const auto start = reinterpret_cast<uintptr_t>(::sbrk(0));
  if (start == uintptr_t(-1)) return;
  // The heap's end is first moved up to a huge page boundary, so that all it
  // grows by from here lies in whole huge pages; else the rest of the huge
  // page it ends in (up to 2 MB) would be filled 4 KB at a time. The part
  // skipped is never touched: address space, no memory. The allocator takes
  // a heap end moved by someone else in its stride.
  const uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  uintptr_t before = start;
  if (aligned != start && ::sbrk(static_cast<intptr_t>(aligned - start)) != reinterpret_cast<void*>(-1))
    before = aligned;
  // Blocks below the size that is mapped on its own come from the heap's end:
  // the heap grows by `reserve` once the free space at its end runs out.
  void* probes[16] = {};
  uintptr_t after = before;
  for (int i = 0; i < 16 && after == before; ++i) {
    probes[i] = std::malloc(64 * 1024);
    after = reinterpret_cast<uintptr_t>(::sbrk(0));
  }
  for (void* p : probes) std::free(p);
  const uintptr_t first = (before + kHugePage - 1) & ~(kHugePage - 1), end = after & ~(kHugePage - 1);
  if (after == uintptr_t(-1) || end <= first) return;
  // Refused where there are none: no harm.
  ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

void FaultInForWriting(const void* start, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<uintptr_t>(start);
  const uintptr_t first = (begin + page - 1) & ~(page - 1);
  const uintptr_t end = (begin + bytes) & ~(page - 1);
  // Refused by older systems: the pages fault in one by one as before.
  if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
  (void)start;
  (void)bytes;
#endif
}
