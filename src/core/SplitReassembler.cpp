#include "core/SplitReassembler.h"

namespace {
constexpr std::string_view kSplitPrefix("\xFE\xFF\xFF\xFF", 4);
constexpr size_t kHeader = 9;

// A first part by its content: the payload opens an unsplit answer of the expected type.
bool LooksLikeFirstPart(std::string_view d, int type) {
  return d.size() > 13 && d.substr(kHeader, 4) == std::string_view("\xFF\xFF\xFF\xFF", 4) &&
         (type < 0 || (d.size() > 17 && d[13] == static_cast<char>(type)));
}
}  // namespace

bool SplitReassembler::IsSplit(std::string_view d) { return d.size() > kHeader && d.substr(0, 4) == kSplitPrefix; }

std::optional<std::string> SplitReassembler::Add(std::string_view d, const Endpoint& from) {
  if (!IsSplit(d)) return std::nullopt;
  const uint32_t id = static_cast<uint8_t>(d[4]) | (static_cast<uint8_t>(d[5]) << 8) |
                      (static_cast<uint8_t>(d[6]) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(d[7])) << 24);
  const uint8_t part = static_cast<uint8_t>(d[8]);
  int index = part >> 4;
  int count = part & 0x0F;
  if (count == 0 || index >= count) {
    // No usable part byte: a two-part answer whose halves tell themselves apart by content.
    count = 2;
    index = LooksLikeFirstPart(d, m_firstType) ? 0 : 1;
  }
  std::string payload(d.substr(kHeader));
  if (m_slots.empty()) m_slots.resize(kSlots);

  Slot* slot = nullptr;
  for (Slot& s : m_slots)
    if (s.used && s.id == id && s.from == from) slot = &s;
  if (slot && slot->count != count) return std::nullopt;  // contradicts its other parts: dropped
  if (!slot) {
    for (Slot& s : m_slots)
      if (!s.used) {
        slot = &s;
        break;
      }
    if (!slot) {
      slot = &m_slots[0];
      for (Slot& s : m_slots)
        if (s.stamp < slot->stamp) slot = &s;
    }
    *slot = Slot{};
    slot->used = true;
    slot->id = id;
    slot->from = from;
    slot->count = count;
    slot->stamp = ++m_counter;
  }
  if (slot->parts[index]) return std::nullopt;  // repeated part
  slot->parts[index] = std::move(payload);
  if (++slot->have < slot->count) return std::nullopt;

  std::string joined;
  for (int i = 0; i < slot->count; ++i) joined += *slot->parts[i];
  *slot = Slot{};
  return joined;
}

void SplitReassembler::Clear() {
  for (Slot& s : m_slots) s = Slot{};
}

int SplitReassembler::BusySlots() const {
  int n = 0;
  for (const Slot& s : m_slots) n += s.used ? 1 : 0;
  return n;
}
