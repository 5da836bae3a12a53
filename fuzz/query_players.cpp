// Players answers ('D').
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/QueryReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view d(reinterpret_cast<const char*>(data), size);
  (void)ParsePlayersAnswer(d);
  return 0;
}
