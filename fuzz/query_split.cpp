// Split answers: the input is a sequence of datagrams, each preceded by a
// one-byte sender number and a two-byte length.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/QueryReplies.h"
#include "core/SplitReassembler.h"
#include "FuzzRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  SplitReassembler r;
  for (const FuzzRecord& record : FuzzRecords(in)) {
    const uint8_t sender = record.flags;
    const std::string_view d = record.bytes;
    if (auto joined = r.Add(d, Endpoint{PackIPv4(127, 0, 0, 1), static_cast<uint16_t>(27015 + (sender & 3))})) {
      ServerRecord rec;
      ParseRulesText(RulesTextOf(*joined), rec, nullptr);
      (void)ParsePlayersAnswer(*joined);
    }
  }
  return 0;
}
