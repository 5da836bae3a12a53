// Rules answers ('E'), also as the joined text of split answers.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/QueryReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view d(reinterpret_cast<const char*>(data), size);
  ServerRecord r;
  std::vector<RulePair> shown;
  ParseRulesText(RulesTextOf(d), r, &shown);
  ParseRulesText(d, r, nullptr);
  return 0;
}
