// A datagram from the buddy tracker: decoded (tag, length, checksum) and read
// by every reply reader; the raw bytes also go through the readers, since the
// checksum guards nothing against a peer that computes it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "players/BuddyTrackerCodec.h"
#include "players/BuddyTrackerMessages.h"

namespace {

void ReadAll(std::string_view payload) {
  tracker::ReadAuthRequests(payload);
  tracker::ReadBuddyListHeader(payload);
  tracker::ReadUserDetails(payload);
  tracker::ReadUserId(payload);
  tracker::ReadSearchResults(payload);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view d(reinterpret_cast<const char*>(data), size);
  ReadAll(d);
  if (std::optional<tracker::Reply> reply = tracker::DecodeReply(d)) ReadAll(reply->Payload());
  // The same bytes as a well-formed reply's payload.
  if (std::optional<tracker::Reply> wrapped = tracker::DecodeReply(tracker::EncodeReply('r', 1, d, 0x21)))
    ReadAll(wrapped->Payload());
  return 0;
}
