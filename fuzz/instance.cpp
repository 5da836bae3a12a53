// The hand-over from a second copy of orv: the bytes a local process writes
// into the first copy's socket, arriving in pieces, read frame by frame as
// the channel reads them (CInstanceChannel::ReadFrame), and the text then
// taken as the pending command. Checks that only a frame with the tag and a
// length within the limit gives a text, that the text is the frame's own
// bytes up to its first zero (never beyond the announced length), that a frame the sender builds reads back as
// the text it was given, and the pending-command checks of the link target.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "PendingLinkCheck.h"
#include "mainwin/InstanceChannel.h"

using namespace pending_link_check;

namespace {

uint32_t Le32(std::string_view d, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(d[at + static_cast<size_t>(i)]);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The first byte cuts the rest into the pieces the socket delivers.
  const size_t piece = 1 + data[0] % 64;
  std::string received, text;
  CInstanceChannel::Frame frame = CInstanceChannel::Frame::More;
  for (size_t at = 0; at < bytes.size() && frame == CInstanceChannel::Frame::More; at += piece) {
    received.append(bytes.substr(at, piece));
    frame = CInstanceChannel::ReadFrame(received, &text);
  }
  const bool header = received.size() >= 8;
  const uint32_t tag = header ? Le32(received, 0) : 0, length = header ? Le32(received, 4) : 0;
  const bool goodHeader = tag == CInstanceChannel::kTag && length >= 1 && length <= CInstanceChannel::kMaxFrameText + 1;
  switch (frame) {
    case CInstanceChannel::Frame::More:
      Check(!header || (goodHeader && received.size() < 8 + size_t{length}));
      return 0;
    case CInstanceChannel::Frame::Broken:
      Check(header && !goodHeader);
      return 0;
    case CInstanceChannel::Frame::Complete:
      break;
  }
  Check(goodHeader && received.size() >= 8 + size_t{length});
  Check(text.size() <= length && received.compare(8, text.size(), text) == 0);
  Check(text.find('\0') == std::string::npos && (text.size() == length || received[8 + text.size()] == '\0'));

  // What the sender makes of this text reads back as it, cut to the limit.
  const std::string sent = CInstanceChannel::MakeFrame(text);
  std::string back;
  Check(CInstanceChannel::ReadFrame(sent, &back) == CInstanceChannel::Frame::Complete);
  Check(back == text.substr(0, CInstanceChannel::kSendLimit));
  CheckPendingCommand(text);
  return 0;
}
