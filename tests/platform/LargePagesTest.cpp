#include "platform/LargePages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Blocks filled with a pattern of their own.
bool Intact(const std::vector<unsigned char*>& blocks, size_t size) {
  for (size_t i = 0; i < blocks.size(); ++i)
    for (size_t j = 0; j < size; ++j)
      if (blocks[i][j] != static_cast<unsigned char>(i * 31 + j)) return false;
  return true;
}

// The heap's pages are made ready from another thread while this one keeps
// allocating and writing: no block changes, and the allocator goes on. Run in
// a child process, since the heap advice stays for the process.
void FaultInWhileAllocating() {
  UseLargePagesForHeap(size_t(32) << 20);
  constexpr size_t kSize = 4096;
  std::vector<unsigned char*> blocks;
  auto allocate = [&blocks](int count) {
    for (int n = 0; n < count; ++n) {
      auto* p = static_cast<unsigned char*>(std::malloc(kSize));
      if (!p) std::_Exit(2);
      const size_t i = blocks.size();
      for (size_t j = 0; j < kSize; ++j) p[j] = static_cast<unsigned char>(i * 31 + j);
      blocks.push_back(p);
    }
  };
  allocate(200);
  std::thread helper([] {
    for (int round = 0; round < 8; ++round) FaultInHeapAhead(size_t(4) << 20);
  });
  allocate(2000);  // about 8 MB, past what the helper made ready
  helper.join();
  allocate(200);
  if (!Intact(blocks, kSize)) std::_Exit(3);
  for (unsigned char* p : blocks) std::free(p);
  std::_Exit(0);
}

}  // namespace

TEST(LargePages, HeapMadeReadyAheadKeepsEveryBlock) {
  // Without the advice first it does nothing at all.
  FaultInHeapAhead(size_t(4) << 20);
  EXPECT_EXIT(FaultInWhileAllocating(), testing::ExitedWithCode(0), "");
}
