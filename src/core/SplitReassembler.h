#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DatagramSocket.h"

// Joins answers that a game server split over several datagrams:
//   FE FF FF FF, 32-bit request id, part byte (index in the high nibble,
//   count in the low nibble, up to 15 parts), the part's payload.
// Parts may arrive in any order. Slots are keyed by request id and sender, so
// the LAN socket can collect answers of many servers at once. When all slots
// hold unfinished answers, a new one takes the slot begun longest ago.
class SplitReassembler {
 public:
  static constexpr int kSlots = 20;
  static constexpr int kMaxParts = 15;
  // The type byte that marks an opening part when the part byte is unusable
  // (the rules answer's 'E'); kAnyFirstType accepts any type after the prefix.
  static constexpr int kAnyFirstType = -1;
  explicit SplitReassembler(int firstPartType = 'E') : m_firstType(firstPartType) {}

  // True for a datagram that carries a split-answer header.
  static bool IsSplit(std::string_view datagram);
  // Takes one part. Returns the joined payload (which starts like an unsplit
  // answer, FF FF FF FF and the type) once every part is there.
  std::optional<std::string> Add(std::string_view datagram, const Endpoint& from);
  void Clear();
  int BusySlots() const;

 private:
  struct Slot {
    bool used = false;
    uint32_t id = 0;
    Endpoint from;
    int count = 0;
    int have = 0;
    uint64_t stamp = 0;
    std::array<std::optional<std::string>, kMaxParts> parts;
  };
  // kSlots of them from the first split answer on: most sockets never get one.
  std::vector<Slot> m_slots;
  uint64_t m_counter = 0;
  int m_firstType;
};
