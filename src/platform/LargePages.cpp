#include "platform/LargePages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

void UseLargePagesForHeap(size_t reserve) {
  constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
  if (mallopt(M_TOP_PAD, static_cast<int>(reserve)) != 1) return;
  const auto before = reinterpret_cast<uintptr_t>(::sbrk(0));
  if (before == uintptr_t(-1)) return;
  // Blocks below the size that is mapped on its own come from the heap's end:
  // the heap grows by `reserve` once the free space at its end runs out.
  void* probes[16] = {};
  uintptr_t after = before;
  for (int i = 0; i < 16 && after == before; ++i) {
    probes[i] = std::malloc(64 * 1024);
    after = reinterpret_cast<uintptr_t>(::sbrk(0));
  }
  for (void* p : probes) std::free(p);
  const uintptr_t start = (before + kHugePage - 1) & ~(kHugePage - 1), end = after & ~(kHugePage - 1);
  if (after == uintptr_t(-1) || end <= start) return;
  ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);  // refused where there are none: no harm
}
