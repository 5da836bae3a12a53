// Pellux status answers, both formats, for a server on port 27015.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/QueryReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view d(reinterpret_cast<const char*>(data), size);
  (void)ParsePelluxStatus(d, 27015, false);
  (void)ParsePelluxStatus(d, 27015, true);
  return 0;
}
