// The status and user readers of the rcon Players page: the first byte picks
// the reader, the rest is one reply text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "rcon/PlayerReplies.h"
#include "rcon/PlayerTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 1) {
    CPlayerTable table;
    ReadStatusText(table, text);
    ReadStatusText(table, text);  // a second reply over the same rows
    for (int i = 0; i < table.RowCount(); ++i)
      if (table.Row(i)->name.size() > text.size() || table.Row(i)->address.size() > text.size()) __builtin_trap();
  } else if (auto r = ParseUserReply(text)) {
    if (r->model.size() > text.size()) __builtin_trap();
    TeamFromModel(r->model, nullptr);
  }
  return 0;
}
