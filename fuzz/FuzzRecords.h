#pragma once
// Inputs that stand for a sequence of datagrams: each record is a flag byte
// (the harness's choices: sender, state, time), a two-byte length (low byte
// first), then that many bytes, cut at the input's end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

struct FuzzRecord {
  uint8_t flags;
  std::string_view bytes;
};

inline std::vector<FuzzRecord> FuzzRecords(std::string_view in) {
  std::vector<FuzzRecord> records;
  for (size_t pos = 0; in.size() - pos >= 3;) {
    const auto byte = [&](size_t at) { return static_cast<uint8_t>(in[at]); };
    const size_t len = std::min<size_t>(byte(pos + 1) | (byte(pos + 2) << 8), in.size() - pos - 3);
    records.push_back({byte(pos), in.substr(pos + 3, len)});
    pos += 3 + len;
  }
  return records;
}
