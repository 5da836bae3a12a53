#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "core/SplitReassembler.h"
#include "support/GameServerReplies.h"

namespace {
const Endpoint kServer{PackIPv4(127, 0, 0, 1), 27015};
const Endpoint kOther{PackIPv4(127, 0, 0, 2), 27015};

std::string LongRules() {
  std::vector<std::pair<std::string, std::string>> rules;
  for (int i = 0; i < 40; ++i) rules.emplace_back("rule_" + std::to_string(i), "value " + std::to_string(i));
  return fake::RulesAnswer(rules);
}

// A split datagram with a raw part byte.
std::string Part(uint32_t id, uint8_t partByte, const std::string& payload) {
  std::string s("\xFE\xFF\xFF\xFF", 4);
  fake::PutU32(s, id);
  s += static_cast<char>(partByte);
  return s + payload;
}
}  // namespace

TEST(SplitReassemblerTest, AnyPartCountInAnyOrder) {
  const std::string answer = LongRules();
  for (int parts : {1, 2, 3, 5, 15}) {
    const std::vector<std::string> split = fake::Split(answer, 77, parts);
    std::vector<int> order(parts);
    std::iota(order.begin(), order.end(), 0);
    int permutations = 0;
    do {
      SplitReassembler r;
      std::optional<std::string> joined;
      for (size_t i = 0; i < order.size(); ++i) {
        joined = r.Add(split[order[i]], kServer);
        if (i + 1 < order.size()) {
          EXPECT_FALSE(joined);
        }
      }
      ASSERT_TRUE(joined) << parts;
      EXPECT_EQ(*joined, answer);
      EXPECT_EQ(r.BusySlots(), 0);
    } while (std::next_permutation(order.begin(), order.end()) && ++permutations < 30);
  }
}

TEST(SplitReassemblerTest, HalvesWithoutPartByteTellFirstFromContent) {
  const std::string answer = LongRules();
  const size_t half = answer.size() / 2;
  const std::string first = Part(9, 0, answer.substr(0, half));
  const std::string second = Part(9, 0, answer.substr(half));
  SplitReassembler r;
  EXPECT_FALSE(r.Add(second, kServer));
  auto joined = r.Add(first, kServer);
  ASSERT_TRUE(joined);
  EXPECT_EQ(*joined, answer);
}

TEST(SplitReassemblerTest, SendersIdsAndCountsAreKeptApart) {
  const std::vector<std::string> a = fake::Split(LongRules(), 5, 2);
  SplitReassembler r;
  EXPECT_FALSE(r.Add(a[0], kServer));
  EXPECT_FALSE(r.Add(a[1], kOther));  // same id, other sender
  EXPECT_EQ(r.BusySlots(), 2);
  EXPECT_FALSE(r.Add(Part(5, 0x13, "xx"), kServer));  // claims three parts: contradicts, dropped
  EXPECT_FALSE(r.Add(a[0], kServer));                 // repeated part
  EXPECT_TRUE(r.Add(a[1], kServer));
  EXPECT_FALSE(r.Add(std::string("\xFE\xFF\xFF\xFF\x05\x00\x00\x00\x12", 9), kServer));  // no payload
  r.Clear();
  EXPECT_EQ(r.BusySlots(), 0);
}

TEST(SplitReassemblerTest, FullSlotsGiveWayToTheOldest) {
  SplitReassembler r;
  for (uint32_t id = 1; id <= SplitReassembler::kSlots; ++id) EXPECT_FALSE(r.Add(Part(id, 0x02, "a"), kServer));
  EXPECT_EQ(r.BusySlots(), SplitReassembler::kSlots);
  EXPECT_FALSE(r.Add(Part(100, 0x02, "first"), kServer));  // takes id 1's slot
  EXPECT_FALSE(r.Add(Part(1, 0x12, "b"), kServer));        // id 1 starts over, evicting id 2
  EXPECT_TRUE(r.Add(Part(3, 0x12, "b"), kServer));         // id 3 survived
  auto joined = r.Add(Part(100, 0x12, "second"), kServer);
  ASSERT_TRUE(joined);
  EXPECT_EQ(*joined, "firstsecond");
}
