// The Vars, Maps and Ban List readers: the first byte picks the reader and
// its flag, the rest is one reply text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "rcon/RconBanList.h"
#include "rcon/RconMaps.h"
#include "rcon/RconVars.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0: {
      CRconVars vars;
      vars.ReadVarReply(text, (data[0] & 4) != 0);
      break;
    }
    case 1: {
      CRconMaps maps;
      maps.shortNames = (data[0] & 4) ? 0 : 1;
      maps.ReadMapsReply(text, (data[0] & 8) != 0);
      for (const MapRow& r : maps.rows)
        if (r.name.size() > text.size()) __builtin_trap();
      break;
    }
    default: {
      CRconBanList bans;
      bans.ReadBanReply(text, (data[0] & 4) != 0);
      for (const BanRow* r = bans.Head(); r; r = r->next)
        for (int c = 0; c < 6; ++c) bans.CellText(*r, c);
      break;
    }
  }
  return 0;
}
