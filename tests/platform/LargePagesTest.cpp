#include "platform/LargePages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Blocks filled with a pattern of their own.
bool Intact(const std::vector<unsigned char*>& blocks, size_t size) {
  for (size_t i = 0; i < blocks.size(); ++i)
    if (blocks[i])
      for (size_t j = 0; j < size; ++j)
        if (blocks[i][j] != static_cast<unsigned char>(i * 31 + j)) return false;
  return true;
}

// The heap's end is moved under the allocator and the heap grown past it:
// blocks made before and after keep their contents while others are freed
// and made again. Run in a child process, since the settings stay for the
// process.
void AllocateAroundTheAdvice() {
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
  UseLargePagesForHeap(size_t(32) << 20);
  allocate(2000);  // about 8 MB, past the heap's end before the advice
  for (size_t i = 0; i < blocks.size(); i += 2) {
    std::free(blocks[i]);
    blocks[i] = nullptr;
  }
  allocate(12000);  // the freed blocks again, and past the reserve
  if (!Intact(blocks, kSize)) std::_Exit(3);
  for (unsigned char* p : blocks) std::free(p);
  std::_Exit(0);
}

}  // namespace

TEST(LargePages, TheHeapKeepsEveryBlockAcrossTheAdvice) {
  EXPECT_EXIT(AllocateAroundTheAdvice(), testing::ExitedWithCode(0), "");
}
