// Server-info answers ('m' binary and "infostringresponse" text) come from
// any host on the network.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/QueryReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view d(reinterpret_cast<const char*>(data), size);
  ServerRecord a, b;
  ParseServerInfoAnswer(d, a);
  ParseInfoStringResponse(d, b);
  return 0;
}
