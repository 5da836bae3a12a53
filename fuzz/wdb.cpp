// Player database files come from the user's disk and from other people: the
// reader must take any bytes, build entries only from bytes it read, and a
// database it loaded whole must save and load back to the same entries.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "players/WonIDDatabase.h"
#include "FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string in = FuzzScratchFolder() + "/in.wdb", out = FuzzScratchFolder() + "/out.wdb";
  {
    std::ofstream f(in, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  QuietPrompt prompt;
  FakeClock clock;
  MemoryClipboard clipboard;
  CWonIDDatabase db({prompt, clock, clipboard});
  db.CreateEntry(1, 6, "existing", "");
  const bool whole = db.Load(in, true, 0) != 0;
  // The same bytes as an import over what is there, asking for each.
  db.Load(in, false, 9);
  if (!whole) return 0;

  CWonIDDatabase first({prompt, clock, clipboard});
  first.Load(in, true, 0);
  if (!first.Save(out)) std::abort();
  CWonIDDatabase again({prompt, clock, clipboard});
  if (!again.Load(out, true, 0) || again.CountEntries() != first.CountEntries()) std::abort();
  return 0;
}
