// The game's favourites file is outside input: the reader must never crash,
// and every server it yields has an address and a port in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/ServerListImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto r = ServerListImport::ParseFavorites(bytes);
  if (static_cast<int>(r.servers.size()) > r.blocks) std::abort();
  for (const auto& s : r.servers)
    if (s.addressText.empty() || s.port < 1 || s.port > 65535) std::abort();
  return 0;
}
