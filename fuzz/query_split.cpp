// Split answers: the input is a sequence of datagrams, each preceded by a
// one-byte sender number and a two-byte length.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/QueryReplies.h"
#include "core/SplitReassembler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  SplitReassembler r;
  size_t pos = 0;
  while (size - pos >= 3) {
    const uint8_t sender = data[pos];
    const size_t len = std::min<size_t>(data[pos + 1] | (data[pos + 2] << 8), size - pos - 3);
    const std::string_view d = in.substr(pos + 3, len);
    pos += 3 + len;
    if (auto joined = r.Add(d, Endpoint{PackIPv4(127, 0, 0, 1), static_cast<uint16_t>(27015 + (sender & 3))})) {
      ServerRecord rec;
      ParseRulesText(RulesTextOf(*joined), rec, nullptr);
      (void)ParsePlayersAnswer(*joined);
    }
  }
  return 0;
}
