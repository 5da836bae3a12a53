// Range data file parser and the tree built from its records.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/CountryData.h"
#include "core/IpCountryTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto records = ParseCountryData(std::string_view(reinterpret_cast<const char*>(data), size));
  CIpCountryTree tree;
  tree.Build(records);
  for (const auto& r : records) {
    const CountryNode* n = tree.Find(r.high);
    if (n && (r.high < n->low || r.high > n->high)) __builtin_trap();
  }
  return 0;
}
