#include "rcon/PlayerReplies.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include "rcon/PlayerTable.h"
#include "rcon/RconStatus.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    const size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// A whole decimal number with an optional minus sign that fits a signed
// 32-bit field; anything larger is no number (never wrapped onto another
// player's userid).
bool ReadNumber(std::string_view w, int32_t* out) {
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  if (ec != std::errc() || end != w.data() + w.size()) return false;
  *out = v;
  return true;
}

// The leading digits of a word as an unsigned 32-bit value; 0 (no WonID) for
// none and for a number beyond 32 bits.
uint32_t LeadingNumber(std::string_view w) {
  uint32_t v = 0;
  return std::from_chars(w.data(), w.data() + w.size(), v).ec == std::errc() ? v : 0;
}

// The value of `key` in a user reply: the text after the blank that follows
// the key, up to the line's end; the key stands at the start of a line.
std::string UserValue(std::string_view text, std::string_view key) {
  size_t at = 0;
  while (true) {
    at = text.find(key, at);
    if (at == std::string_view::npos) return {};
    const size_t after = at + key.size();
    if ((at == 0 || text[at - 1] == '\n') && after < text.size() && text[after] == ' ') {
      const size_t nl = text.find('\n', after);
      if (nl == std::string_view::npos) return {};
      std::string_view value = text.substr(after + 1, nl - after - 1);
      while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
      return std::string(value);
    }
    at = after;
  }
}
}  // namespace

std::optional<StatusPlayerLine> ParseStatusPlayerLine(std::string_view line) {
  line = TrimStatusLine(line);
  const size_t open = line.find(" \"", 1);
  if (line.size() < 2 || open == std::string_view::npos) return std::nullopt;
  const size_t nameStart = open + 2;
  const size_t close = line.find("\" ", nameStart);
  if (close == std::string_view::npos) return std::nullopt;
  StatusPlayerLine p;
  p.name = std::string(TrimStatusLine(line.substr(nameStart, close - nameStart)));
  const std::vector<std::string_view> w = Words(line.substr(close + 2));
  // userid, unique id, frags, time, ping, loss and (not for bots) the address.
  if (w.size() < 6) return std::nullopt;
  if (!ReadNumber(w[0], &p.userId) || !ReadNumber(w[2], &p.frags) || !ReadNumber(w[4], &p.ping) ||
      !ReadNumber(w[5], &p.loss))
    return std::nullopt;
  p.wonId = LeadingNumber(w[1]);
  p.time = std::string(w[3]);
  if (w.size() > 6) p.address = std::string(w[6].substr(0, w[6].find(':')));
  return p;
}

bool ReadStatusText(CPlayerTable& table, std::string_view text) {
  table.ClearPresentFlags();
  bool header = false;
  ForEachStatusLine(text, [&](std::string_view line) {
    if (!header) {
      header = IsStatusHeaderLine(line);
    } else if (auto p = ParseStatusPlayerLine(line)) {
      table.UpdateFromStatusLine(p->name, p->userId, p->wonId, p->frags, p->time, p->address, p->loss, p->ping, true);
    }
    return true;
  });
  return header;
}

std::optional<UserReply> ParseUserReply(std::string_view text) {
  UserReply r;
  r.model = UserValue(text, "model");
  r.name = UserValue(text, "name");
  r.rate = UserValue(text, "rate");
  r.updateRate = UserValue(text, "cl_updaterate");
  r.rate = r.rate.substr(0, r.rate.find('.'));
  r.notInServer = text.substr(0, 19) == "User not in server.";
  if (r.notInServer || (!r.model.empty() && !r.rate.empty() && !r.updateRate.empty() && !r.name.empty())) return r;
  return std::nullopt;
}

int TeamFromModel(std::string_view model, const char** tag) {
  auto has = [&](const char* word) { return model.find(word) != std::string_view::npos; };
  if (has("terror") || has("leet") || has("arctic") || has("guerilla")) {
    if (tag) *tag = "(T)";
    return 1;
  }
  if (has("urban") || has("gsg9") || has("sas") || has("gign")) {
    if (tag) *tag = "(CT)";
    return 2;
  }
  if (tag) *tag = "";
  return 0;
}
