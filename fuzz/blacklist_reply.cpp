// The online blacklist's reply file as the in-game control turns it into
// console lines for the game. The first byte picks a private (echo) or public
// (said) reply; the rest is the queried players, one "WonID name" a line, a
// zero byte, then the downloaded reply.
//
// Checks: every produced line has the formatter's shape (the private
// `echo "[ORV] ..."` closed by its quote, or the public
// "orv_say_wait;say [ORV] ..."), and what comes from the reply or the names
// holds no ';', double quote, CR, LF or control byte; the closing count
// names every queried player, and no more players are listed than queried.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzLines.h"
#include "session/BlacklistReply.h"

namespace {

bool AllSafe(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F || c == '"' || c == ';') return false;
  return true;
}

void ReadPlayers(std::string_view text, std::vector<std::string>& names, std::vector<uint32_t>& ids) {
  for (const std::string_view line : FuzzLines(text)) {
    if (ids.size() == 64) break;
    uint32_t id = 0;
    size_t i = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) id = id * 10 + uint32_t(line[i] - '0');
    ids.push_back(id);
    names.emplace_back(line.substr(i < line.size() ? i + 1 : i));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool publicReply = (data[0] & 1) != 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t zero = rest.find('\0');
  std::vector<std::string> names;
  std::vector<uint32_t> ids;
  ReadPlayers(rest.substr(0, zero), names, ids);
  const std::string reply(zero == std::string_view::npos ? std::string_view() : rest.substr(zero + 1));

  const std::string out = FormatBlacklistText(reply, names, ids, publicReply, "say");
  const std::string_view prefix = publicReply ? "orv_say_wait;say [ORV] " : "echo \"[ORV] ";
  if (out.empty() || out.back() != '\n') std::abort();
  int headers = 0, lines = 0;
  std::string_view last;
  for (std::string_view line : FuzzLines(out)) {
    ++lines;
    if (!line.starts_with(prefix)) std::abort();
    line.remove_prefix(prefix.size());
    if (!publicReply) {
      if (!line.ends_with('"')) std::abort();
      line.remove_suffix(1);
    }
    if (!AllSafe(line)) std::abort();
    if (line.starts_with("====== ")) ++headers;
    last = line;
  }
  if (lines == 1 && last == "Invalid user/password. Pls see ORV ingame options 2!!!") return 0;
  int listed = -1, checked = -1;
  if (std::sscanf(std::string(last).c_str(), "%d players in blacklist (checked %d)", &listed, &checked) != 2)
    std::abort();
  if (checked != static_cast<int>(ids.size()) || listed != headers || listed > checked) std::abort();
  return 0;
}
