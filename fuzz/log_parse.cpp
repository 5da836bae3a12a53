// The log-line parser: the input is split at line feeds and every line goes
// through one parser, so tokens, rows and the recycled store meet each other.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Clock.h"
#include "rcon/LogEventStore.h"
#include "rcon/LogParser.h"
#include "rcon/PlayerTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FakeClock clock;
  int limit = 8;
  CPlayerTable players;
  CLogEventStore store(&limit);
  CLogParser parser(store, players, clock);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    parser.ParseLogLine(input.substr(start, end - start));
    start = end + 1;
  }
  if (store.Size() > 8) __builtin_trap();
  return 0;
}
