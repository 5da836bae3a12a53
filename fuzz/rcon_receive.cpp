// The rcon receive path and the status collection: the input is a sequence
// of datagrams, each preceded by a flag byte (bit 0: from another sender,
// bit 1: state 17, bit 2: the log socket's source check) and a two-byte length.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rcon/RconReceivePath.h"
#include "rcon/RconStatus.h"
#include "FuzzRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  const Endpoint peer{PackIPv4(127, 0, 0, 1), 27015};
  const Endpoint other{PackIPv4(127, 0, 0, 2), 27016};
  CRconReceivePath path;
  CRconStatusCollector status;
  int64_t now = 0;
  for (const FuzzRecord& record : FuzzRecords(in)) {
    const uint8_t flags = record.flags;
    const std::string_view d = record.bytes;
    CRconReceivePath::Context ctx;
    ctx.state = (flags & 2) ? 17 : 9;
    ctx.peer = peer;
    ctx.service = other;
    ctx.strictSource = !(flags & 4);
    ctx.checkSource = (flags & 4) != 0;
    ctx.nowSeconds = now += 3;
    for (const std::string& text : path.Take(d, (flags & 1) ? other : peer, ctx).texts) {
      int fields = 0;
      (void)IsStatusReply(text, &fields);
      (void)GetReplyValue(text, "logaddress", ':');
      if (status.Add(text)) {
        const std::string t = status.Text();
        (void)HasStatusHeader(t);
        (void)StatusPlayerLines(t);
        status.Clear();
      }
    }
  }
  (void)status.Text();
  return 0;
}
