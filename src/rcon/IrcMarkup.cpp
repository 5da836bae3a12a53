#include "rcon/IrcMarkup.h"

#include <cstdio>

#include "core/ServerRecord.h"
#include "core/TextReplace.h"

namespace {

// Marker bytes of outside characters until FinishIrcLine. Outside text loses
// these bytes, so a marker always means an outside character; none of them
// is a line break, so marked texts can be split into lines.
constexpr char kLtMarker = '\x11';       // '<'
constexpr char kSlashMarker = '\x12';    // '/'
constexpr char kDollarMarker = '\x13';   // '$'
constexpr char kPercentMarker = '\x14';  // '%'
constexpr char kBarMarker = '\x15';      // '|'
constexpr const char* kBrokenBar = "\xA6";

bool IsMarker(char c) { return c >= kLtMarker && c <= kBarMarker; }
// Line breaks, NUL and 0x01 (which starts a CTCP request) never come from outside.
bool DroppedFromOutside(char c) { return c == '\r' || c == '\n' || c == '\0' || c == '\x01' || IsMarker(c); }

struct TagCode {
  std::string_view tag;
  std::string_view code;
  bool shortTag;  // stays in plain text
};

constexpr TagCode kTagCodes[] = {
    {"<GREEN>", "\x03" "03", false},   {"<GRAY>", "\x03" "14", false},  {"<DRED>", "\x03" "05", false},
    {"<RED>", "\x03" "04", false},     {"<BLUE>", "\x03" "12", false},  {"<DBLUE>", "\x03" "11", false},
    {"<PINK>", "\x03" "13", false},    {"<ORANGE>", "\x03" "07", false}, {"<YELLOW>", "\x03" "08", false},
    {"<BLACK>", "\x03" "01", false},   {"<DEFCOLOR>", "\x0F", false},    {"<PLAIN>", "\x0F", false},
    {"<P>", "\x0F", true},             {"<BOLD>", "\x02", false},        {"<B>", "\x02", true},
    {"<UNDERLINE>", "\x1F", false},    {"<U>", "\x1F", true},            {"<REVERSE>", "\x16", false},
    {"<R>", "\x16", true},
};

std::string ColourNumber(const std::string& n) {
  if (n.empty()) return "01";
  if (n.size() == 1) return "0" + n;
  return n;
}

// Decimal with optional sign, read up to the first other character;
// saturates instead of wrapping.
long long ReadWidth(std::string_view digits) {
  size_t i = 0;
  bool negative = false;
  if (i < digits.size() && (digits[i] == '-' || digits[i] == '+')) negative = digits[i++] == '-';
  long long n = 0;
  for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i) {
    n = n * 10 + (digits[i] - '0');
    if (n > 1'000'000'000) n = 1'000'000'000;
  }
  return negative ? -n : n;
}

void ConvertColourTags(std::string& text, bool plain) {
  constexpr std::string_view kOpen = "<COLOR=";
  for (size_t pos = text.find(kOpen); pos != std::string::npos; pos = text.find(kOpen, pos + 1)) {
    size_t start = pos + kOpen.size();
    size_t close = text.find('>', start);
    if (close == std::string::npos) continue;  // stays as it is
    std::string inner = text.substr(start, close - start);
    size_t comma = inner.find(',');
    std::string fg = inner.substr(0, comma);
    std::string tag = std::string(kOpen) + fg;
    std::string code = "\x03" + ColourNumber(fg);
    if (comma != std::string::npos) {
      std::string bg = inner.substr(comma + 1);
      tag += "," + bg;
      code += "," + ColourNumber(bg);
    }
    tag += ">";
    ReplaceAll(text, tag, plain ? std::string_view() : std::string_view(code));
  }
}

void ConvertServerTags(std::string& text, const ServerRecord& s) {
  char buf[64];
  std::snprintf(buf, sizeof buf, ":%u", static_cast<unsigned>(s.port));
  std::string ipPort = "orv://" + s.addressText + buf;
  std::snprintf(buf, sizeof buf, "%u/%u", static_cast<unsigned>(s.players), static_cast<unsigned>(s.maxPlayers));
  const std::pair<std::string_view, std::string> tags[] = {
      {"<MAIN_GAMEDES>", s.info.description},
      {"<MAIN_IPPORT>", ipPort},
      {"<MAIN_MAP>", s.info.map},
      {"<MAIN_SERVERNAME>", s.info.hostName},
      {"<MAIN_PLAYERCOUNT_INFO>", buf},
      {"<MAIN_ANTICHEATS>", s.addonSummary},
  };
  for (const auto& [tag, value] : tags) ReplaceAll(text, tag, IrcOutsideText(value));
}

void ApplyWidthTag(std::string& text) {
  constexpr std::string_view kOpen = "<SPACE_EXTEND=";
  size_t pos = text.find(kOpen);
  if (pos == std::string::npos) return;
  size_t close = text.find('>', pos + kOpen.size());
  if (close == std::string::npos) return;
  std::string tag = text.substr(pos, close + 1 - pos);
  long long n = ReadWidth(std::string_view(text).substr(pos + kOpen.size(), close - pos - kOpen.size()));
  if (n > kMaxSpaceExtend) n = kMaxSpaceExtend;
  ReplaceAll(text, tag, "");
  text = PadToVisibleWidth(text, static_cast<int>(n));
}

}  // namespace

std::string IrcOutsideText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (DroppedFromOutside(c)) continue;
    switch (c) {
      case '<': out += kLtMarker; break;
      case '/': out += kSlashMarker; break;
      case '$': out += kDollarMarker; break;
      case '%': out += kPercentMarker; break;
      case '|': out += kBarMarker; break;
      default: out += c;
    }
  }
  return out;
}

std::string StripIrcMarkers(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (!IsMarker(c)) out += c;
  return out;
}

std::string StripIrcMarkerBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (!DroppedFromOutside(c)) out += c;
  return out;
}

std::string FinishIrcLine(std::string_view line, EvaluatedLines style) {
  size_t first = line.find_first_not_of(' ');
  const bool evaluated = first != std::string_view::npos && line.substr(first, 2) == "//";
  const bool codes = evaluated && style == EvaluatedLines::AsCodes;
  std::string out;
  out.reserve(line.size() + 8);
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    switch (c) {
      case kLtMarker: out += '<'; break;
      case kSlashMarker:
        if (i == first) out += '\x0F';
        out += '/';
        break;
      case kDollarMarker: out += codes ? kIrcCodeDollar : evaluated ? "$\x02\x02" : "$"; break;
      case kPercentMarker: out += codes ? kIrcCodePercent : evaluated ? "%\x02\x02" : "%"; break;
      case kBarMarker: out += codes ? kIrcCodeBar : kBrokenBar; break;
      default: out += c;
    }
  }
  return out;
}

std::string ConvertMarkupToMirc(std::string_view text, bool plain, const ServerRecord* server) {
  std::string s(text);
  for (const TagCode& t : kTagCodes) {
    if (plain && t.shortTag) continue;
    ReplaceAll(s, t.tag, plain ? std::string_view() : t.code);
  }
  ConvertColourTags(s, plain);
  ReplaceAll(s, "<COLOR>", plain ? std::string_view() : std::string_view("\x03" "00"));
  if (server && s.find("<MAIN_") != std::string::npos) ConvertServerTags(s, *server);
  ApplyWidthTag(s);
  return s;
}
