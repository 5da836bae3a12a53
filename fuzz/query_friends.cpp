// Text answers of the friends plug-in.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/QueryReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view d(reinterpret_cast<const char*>(data), size);
  std::string_view text;
  if (ExamineFriendsDatagram(d, text) == FriendsText::Players) (void)ParseFriendsText(text);
  (void)ParseFriendsText(d);
  return 0;
}
