// The log-line parser: the input is split at line feeds and every line goes
// through one parser, so tokens, rows and the recycled store meet each other.
// Each quote of a line is also read as the start of a player token: a token
// that reads ends in `>"` and its name holds no double quote (one that did
// would have read on into the text behind the token).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/Clock.h"
#include "rcon/LogEventStore.h"
#include "rcon/LogParser.h"
#include "rcon/PlayerTable.h"

namespace {
void CheckTokens(CLogParser& parser, std::string_view line) {
  int quotes = 0;
  for (size_t q = line.find('"'); q != std::string_view::npos && quotes < 64; q = line.find('"', q + 1), ++quotes) {
    const std::string_view token = line.substr(q);
    PlayerRow* row = nullptr;
    const int end = parser.ParsePlayerToken(token, &row);
    if (end < 0) continue;
    Check(row != nullptr);
    Check(end >= 3 && static_cast<size_t>(end) <= token.size() && token[end - 1] == '"' && token[end - 2] == '>');
    Check(row->name.find('"') == std::string::npos);
  }
}
}  // namespace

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
    const std::string_view line = input.substr(start, end - start);
    parser.ParseLogLine(line);
    CheckTokens(parser, line);
    start = end + 1;
  }
  Check(store.Size() <= 8);
  return 0;
}
