// Shared server lists come from other programs: the reader must never crash
// on any bytes, and whatever it yields must be a valid address.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/ServerListImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto r = ServerListImport::ParseSslf(bytes);
  for (const auto& s : r.servers)
    if (s.addressText.empty() || s.port < 1 || s.port > 65535) std::abort();
  return 0;
}
