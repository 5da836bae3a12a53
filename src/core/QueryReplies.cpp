#include "core/QueryReplies.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "core/ByteReader.h"
#include "core/SettingsHelpers.h"

namespace {

using settings::DecimalValue;

constexpr std::string_view kPrefix("\xFF\xFF\xFF\xFF", 4);

bool Contains(std::string_view s, std::string_view what) { return s.find(what) != std::string_view::npos; }

// The text up to the first NUL (or the end), as a C string would read it.
std::string_view CText(std::string_view data, size_t pos) {
  if (pos >= data.size()) return {};
  std::string_view rest = data.substr(pos);
  return rest.substr(0, rest.find('\0'));
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string PendingWords(uint32_t pending) {
  static const struct {
    uint32_t bit;
    const char* word;
  } kWords[] = {{QueryPending::kPing, "Ping "},         {QueryPending::kInfo, "Info "},
                {QueryPending::kPlayers, "Player "},    {QueryPending::kRules, "Rules "},
                {QueryPending::kQStatus, "QStatus "},   {QueryPending::kUStatus, "UStatus"},
                {QueryPending::kFirstAnswer, "MPing "}, {QueryPending::kFriends, "Friends "},
                {QueryPending::kPellux, "PelluxStat "}};
  std::string out;
  for (const auto& w : kWords)
    if (pending & w.bit) out += w.word;
  return out;
}

std::string BuildQueryRequest(std::string_view payload) {
  std::string out(kPrefix);
  out += payload;
  out += '\0';
  return out;
}

std::string BuildPelluxStatusRequest(uint32_t gamePort, bool secondFormat) {
  const std::string port = std::to_string(gamePort);
  std::string out(kPrefix);
  out.append("Pellux: GetStatus", 17);
  out += '\0';
  if (secondFormat) out += '\x01';
  out.append("\xF5\x00\x00\x00", 4);
  // Counts "LOGFWD -:", the digits and the NUL, whatever the port's length.
  out += static_cast<char>(9 + port.size() + 1);
  out += "LOGFWD -:";
  out += port;
  out.append("\x00\xFF\x07\x00", 4);
  return out;
}

// --- server info ---------------------------------------------------------------

bool ParseInfoStringResponse(std::string_view d, ServerRecord& r) {
  if (d.size() < 23 || d.substr(0, 4) != kPrefix || d.substr(4, 18) != "infostringresponse" || d[22] != '\0')
    return false;
  std::string_view text = CText(d, 23);
  if (!text.empty() && text[0] == '\\') text.remove_prefix(1);

  using Setter = void (*)(ServerRecord&, std::string_view);
  static const struct {
    std::string_view key;
    Setter set;
  } kKeys[] = {
      {"address", [](ServerRecord& r, std::string_view v) { r.info.reportedAddress = v; }},
      {"hostname", [](ServerRecord& r, std::string_view v) { r.info.hostName = v; }},
      {"map", [](ServerRecord& r, std::string_view v) { r.info.map = v; }},
      {"gamedir", [](ServerRecord& r, std::string_view v) { r.info.gameDir = v; }},
      {"description", [](ServerRecord& r, std::string_view v) { r.info.description = v; }},
      {"players", [](ServerRecord& r, std::string_view v) { r.players = DecimalValue(v); }},
      {"max", [](ServerRecord& r, std::string_view v) { r.maxPlayers = DecimalValue(v); }},
      {"protocol", [](ServerRecord& r, std::string_view v) { r.protocolVersion = DecimalValue(v); }},
      {"type", [](ServerRecord& r, std::string_view v) { r.serverType = v.empty() ? 0 : v[0]; }},
      {"os", [](ServerRecord& r, std::string_view v) { r.os = v.empty() ? 0 : v[0]; }},
      {"secure",
       [](ServerRecord& r, std::string_view v) {
         r.flags |= DecimalValue(v) != 0 ? (ServerFlag::kSecure | ServerFlag::kSecureKnown) : ServerFlag::kSecureKnown;
       }},
      {"password", [](ServerRecord& r, std::string_view v) { r.passwordMark = v != "0" ? 'p' : ' '; }},
  };

  r.queryKind = 1;
  r.flags &= ~(ServerFlag::kSecure | ServerFlag::kSecureKnown);
  while (!text.empty()) {
    const size_t keyEnd = text.find('\\');
    if (keyEnd == std::string_view::npos) break;  // a key without a value
    const std::string_view key = text.substr(0, keyEnd);
    text.remove_prefix(keyEnd + 1);
    const size_t valueEnd = text.find('\\');
    const std::string_view value = text.substr(0, valueEnd);
    text.remove_prefix(valueEnd == std::string_view::npos ? text.size() : valueEnd + 1);
    for (const auto& k : kKeys)
      if (k.key == key) {
        k.set(r, value);
        break;
      }
  }
  UpdateFullFlag(r);
  r.infoAnswered = 1;
  return true;
}

bool ParseServerInfoAnswer(std::string_view d, ServerRecord& r) {
  if (d.size() < 5 || d.substr(0, 4) != kPrefix || d[4] != 'm') return false;
  // A cut-short answer keeps every field read before the cut: complete
  // strings and whole bytes.
  ByteReader in(d, 5);
  std::string* strings[5] = {&r.info.reportedAddress, &r.info.hostName, &r.info.map, &r.info.gameDir,
                             &r.info.description};
  std::string_view s;
  for (std::string* field : strings) {
    if (!in.CString(s)) return false;
    *field = s;
  }
  uint8_t b;
  if (!in.U8(b)) return false;
  r.players = b;
  if (!in.U8(b)) return false;
  r.maxPlayers = b;
  if (!in.U8(b)) return false;
  r.protocolVersion = b;
  if (!in.U8(b)) return false;
  r.serverType = static_cast<char>(b);
  if (!in.U8(b)) return false;
  r.os = static_cast<char>(b);
  if (!in.U8(b)) return false;
  r.passwordMark = b == 1 ? 'p' : ' ';
  r.infoAnswered = 1;
  return true;
}

// --- rules -------------------------------------------------------------------

std::string RulesTextOf(std::string_view d) {
  if (d.size() <= 7) return {};
  std::string text(d.substr(7));
  for (char& c : text)
    if (c == '\0') c = '\n';
  return text;
}

std::string FormatMinutesSeconds(int64_t seconds) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return buf;
}

namespace {

struct RulesState {
  explicit RulesState(ServerRecord& record) : r(record) {}
  ServerRecord& r;
  int32_t plxPort = 0;
  bool plxOn = false;
  std::string plxVersion;
  std::string anticheatVersion;
  std::string guardVersion;
  std::string guardConfigVersion;

  uint32_t Kind() const { return r.anticheatFlags & AnticheatFlag::kKindMask; }
  // Cheating Death and Paladin exclude each other; Cheating Death wins.
  void DropPaladinUnderCheatingDeath() {
    const bool cd = r.anticheatFlags & (AnticheatFlag::kCheatingDeathRequired | AnticheatFlag::kCheatingDeathOptional);
    if (cd && (Kind() == AnticheatFlag::kPaladinOptional || Kind() == AnticheatFlag::kPaladinRequired))
      r.anticheatFlags &= ~AnticheatFlag::kKindMask;
  }
};

using RuleHandler = void (*)(RulesState&, std::string_view value);

struct RuleEntry {
  std::string_view name;
  RuleHandler handle;
};

const RuleEntry kRuleTable[] = {
    {"plx_port", [](RulesState& s, std::string_view v) { s.plxPort = DecimalValue(v); }},
    {"plx_status", [](RulesState& s, std::string_view v) { s.plxOn = DecimalValue(v) == 1; }},
    {"plx_query", [](RulesState&, std::string_view) {}},
    {"pellux_version", [](RulesState& s, std::string_view v) { s.plxVersion = v; }},
    {"sv_contact",
     [](RulesState& s, std::string_view v) {
       uint32_t kind = 0;
       if (Contains(v, "PB REQ"))
         kind = AnticheatFlag::kPunkBusterRequired;
       else if (Contains(v, "PB OPT"))
         kind = AnticheatFlag::kPunkBusterOptional;
       else if (Contains(v, "PALADIN REQ"))
         kind = AnticheatFlag::kPaladinRequired;
       else if (Contains(v, "PALADIN"))
         kind = AnticheatFlag::kPaladinOptional;
       s.r.anticheatFlags |= kind;
     }},
    {"public_slots_free", [](RulesState& s, std::string_view v) { s.r.publicSlotsFree = DecimalValue(v); }},
    {"mp_friendlyfire", [](RulesState& s, std::string_view v) { s.r.friendlyFire = DecimalValue(v); }},
    {"cdrequired",
     [](RulesState& s, std::string_view v) {
       if (v == "0")
         s.r.anticheatFlags |= AnticheatFlag::kCheatingDeathOptional;
       else if (DecimalValue(v) != -1)
         s.r.anticheatFlags |= AnticheatFlag::kCheatingDeathRequired;
       s.DropPaladinUnderCheatingDeath();
     }},
    {"csguard_version",
     [](RulesState& s, std::string_view v) {
       s.r.anticheatFlags |= AnticheatFlag::kGuard;
       s.guardVersion = v;
     }},
    {"hlguard_version",
     [](RulesState& s, std::string_view v) {
       s.r.anticheatFlags |= AnticheatFlag::kGuard | AnticheatFlag::kHlGuard;
       s.guardVersion = v;
     }},
    {"cdversion", [](RulesState& s, std::string_view v) { s.anticheatVersion = v; }},
    {"csguard_cfgversion", [](RulesState& s, std::string_view v) { s.guardConfigVersion = v; }},
    {"hlguard_cfgversion", [](RulesState& s, std::string_view v) { s.guardConfigVersion = v; }},
    {"clanmod_version", [](RulesState& s, std::string_view v) { s.r.clanModVersion = v; }},
    {"admin_mod_version", [](RulesState& s, std::string_view v) { s.r.adminModVersion = v; }},
    {"cm_timeleft",
     [](RulesState& s, std::string_view v) {
       if (v != "0:00") s.r.timeLeft = v;
     }},
    {"mp_timeleft",
     [](RulesState& s, std::string_view v) {
       if (v == "0" || v == "1" || !s.r.timeLeft.empty()) return;
       if (!AllDigits(v)) {
         s.r.timeLeft = v;
         return;
       }
       int64_t secs = 0;
       for (char c : v) secs = std::min<int64_t>(secs * 10 + (c - '0'), 999'999'999'999LL);
       s.r.timeLeft = FormatMinutesSeconds(secs);
     }},
};

std::string AddonSummary(const RulesState& s) {
  const uint32_t f = s.r.anticheatFlags;
  std::string out;
  if (f & AnticheatFlag::kCheatingDeathOptional)
    out = "C-D optional";
  else if (f & AnticheatFlag::kCheatingDeathRequired)
    out = "C-D required";
  if (f & (AnticheatFlag::kCheatingDeathOptional | AnticheatFlag::kCheatingDeathRequired))
    out += " v" + s.anticheatVersion;
  static const char* const kKindText[] = {"", "PB optional", "PB required", "Paladin optional", "Paladin required"};
  const uint32_t kind = s.Kind();
  if (kind >= 1 && kind <= 4) {
    if (!out.empty()) out += ", ";
    out += kKindText[kind];
  }
  if (!out.empty() && (f & AnticheatFlag::kGuard)) out += ", ";
  if (f & AnticheatFlag::kHlGuard)
    out += "HL Guard " + s.guardVersion + " " + s.guardConfigVersion;
  else if (f & AnticheatFlag::kGuard)
    out += "CS Guard " + s.guardVersion + " " + s.guardConfigVersion;
  return out;
}

}  // namespace

void ParseRulesText(std::string_view text, ServerRecord& r, std::vector<RulePair>* shown) {
  r.publicSlotsFree = -1;
  r.friendlyFire = -1;
  r.anticheatFlags = 0;
  r.timeLeft.clear();
  r.adminModVersion.clear();
  r.clanModVersion.clear();
  r.addonSummary.clear();
  RulesState s{r};
  size_t shownCount = 0;
  for (;;) {
    const size_t nameEnd = text.find('\n');
    if (nameEnd == std::string_view::npos) break;
    const size_t valueEnd = text.find('\n', nameEnd + 1);
    if (valueEnd == std::string_view::npos) break;  // the last pair is incomplete
    const std::string_view name = text.substr(0, nameEnd);
    const std::string_view value = text.substr(nameEnd + 1, valueEnd - nameEnd - 1);
    text.remove_prefix(valueEnd + 1);
    if (shown && shownCount < kRulesTableSize) {
      shown->push_back(RulePair{std::string(name), std::string(value)});
      ++shownCount;
    }
    for (const RuleEntry& e : kRuleTable)
      if (e.name == name) {
        e.handle(s, value);
        break;
      }
  }
  // Real servers list "cdrequired" before "sv_contact"; apply the rule whatever the order.
  s.DropPaladinUnderCheatingDeath();
  r.addonSummary = AddonSummary(s);
  r.pelluxPort = s.plxPort;
  r.flags &= ~(ServerFlag::kPelluxFirst | ServerFlag::kPelluxSecond);
  if (s.plxOn && s.plxPort != 0) {
    if (Contains(s.plxVersion, "0.4b (MM)") || Contains(s.plxVersion, "0.4 (MM)"))
      r.flags |= ServerFlag::kPelluxFirst;
    else if (Contains(s.plxVersion, "0.4c (MM)") || Contains(s.plxVersion, "0.5 (MM)"))
      r.flags |= ServerFlag::kPelluxSecond;
  }
  UpdateFullFlag(r);
}

// --- players -------------------------------------------------------------------

std::string FormatConnectTime(float seconds) {
  double t = seconds;
  if (!(t >= 0)) t = 0;               // negative or NaN
  if (t > 359999999.0) t = 359999999.0;  // keeps the hours inside an int
  const int h = static_cast<int>(std::floor(t / 3600));
  const int m = static_cast<int>(std::floor((t - 3600.0 * h) / 60));
  const int s = static_cast<int>(std::floor(t - 3600.0 * h - 60.0 * m));
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02i:%02i:%02i", h, m, s);
  return buf;
}

std::vector<PlayerAnswerRow> ParsePlayersAnswer(std::string_view d) {
  std::vector<PlayerAnswerRow> rows;
  if (d.size() < 6 || d.substr(0, 4) != kPrefix || d[4] != 'D') return rows;
  ByteReader in(d, 6);  // byte 5 is the count; the index bytes decide
  for (uint8_t expected = 1;; ++expected) {
    uint8_t index;
    std::string_view name;
    int32_t frags;
    float time;
    if (!in.U8(index) || index != expected) break;
    if (!in.CString(name) || !in.I32(frags) || !in.F32(time)) break;  // a cut player is dropped
    rows.push_back(PlayerAnswerRow{std::string(name), frags, FormatConnectTime(time)});
    if (expected == 255) break;
  }
  return rows;
}

// --- friends plug-in --------------------------------------------------------------

FriendsText ExamineFriendsDatagram(std::string_view d, std::string_view& text) {
  size_t pos = 0;
  if (CText(d, 0) == "HLSVfriends" && d.size() >= 13) {
    pos = 12;
    const std::string_view os = CText(d, pos);
    if (Contains(os, "srv_os ") && pos + os.size() + 1 < d.size()) pos += os.size() + 1;
  }
  const std::string_view t = CText(d, pos);
  if (Contains(t, "plr") && Contains(t, "wid")) {
    text = t;
    return FriendsText::Players;
  }
  if (Contains(t, "\nend")) {
    text = t;
    return FriendsText::End;
  }
  return FriendsText::Ignored;
}

std::vector<IdentityRow> ParseFriendsText(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::vector<IdentityRow> rows;
  size_t i = 0;
  while (i < lines.size() && !lines[i].starts_with("plr")) ++i;
  while (i < lines.size() && lines[i].starts_with("plr")) {
    std::vector<std::string_view> fields;
    size_t j = i + 1;
    for (; j < lines.size() && fields.size() < 12; ++j) {
      const std::string_view l = lines[j];
      if (l == "end" || l.size() <= 3 || l.starts_with("plr")) break;
      fields.push_back(l);
    }
    if (fields.size() < 7) break;
    auto value = [&](std::string_view prefix, std::string& out) {
      for (std::string_view f : fields)
        if (f.starts_with(prefix)) {
          out = f.substr(prefix.size());
          return true;
        }
      return false;
    };
    IdentityRow row;
    const bool complete = value("wid ", row.wonId) && value("name ", row.name) && value("svr_uid ", row.userId) &&
                          value("ping ", row.ping) && value("team ", row.team) &&
                          (value("class frags ", row.frags) || value("frags ", row.frags));
    if (!complete) break;
    rows.push_back(std::move(row));
    i = j;  // the line that stopped the fields opens the next record
  }
  return rows;
}

// --- Pellux plug-in ---------------------------------------------------------------

std::optional<std::vector<IdentityRow>> ParsePelluxStatus(std::string_view d, int32_t gamePort,
                                                          bool secondFormat) {
  const std::string head = "LOGFWD -:" + std::to_string(static_cast<uint32_t>(gamePort));
  if (!d.starts_with(head)) return std::nullopt;
  const size_t p = head.size() + 1 + 4;  // separator, FF FF FF FF; then "Pellux"
  constexpr std::string_view kResponse("Pellux: StatusResponse\0", 23);
  if (d.size() < p || d.substr(head.size() + 1, 4) != kPrefix || d.substr(p, kResponse.size()) != kResponse)
    return std::nullopt;
  const size_t countAt = p + (secondFormat ? 30 : 29);
  if (countAt >= d.size()) return std::nullopt;
  const unsigned count = static_cast<uint8_t>(d[countAt]);

  std::vector<IdentityRow> rows;
  size_t pos = countAt + 2;
  for (unsigned read = 0; read < count && pos <= d.size() && d.size() - pos >= 20; ++read) {
    ByteReader in(d, pos);
    std::string_view name, unused;
    uint16_t frags, userId, ping, extraA, extraB = 0;
    uint32_t wonId;
    uint8_t team, flag, spare;
    // Name, then the 15-byte block: frags, user id, (2 bytes), WonID, ping, value A, team.
    if (!in.CString(name) || !in.U16(frags) || !in.U16(userId) || !in.Skip(2) || !in.U32(wonId) || !in.U16(ping) ||
        !in.U16(extraA) || !in.U8(team) || !in.CString(unused))
      break;
    if (!secondFormat && !in.U16(extraB)) break;
    if (!in.U8(flag) || !in.U8(spare)) break;
    pos = in.Pos();

    int t = team;
    if (t != 0) {
      t &= 3;
      if (t == 1)
        t = 2;
      else if (t == 2)
        t = 1;
      if (flag != 0) t += 8;
    }
    if (name.empty() || wonId == 0 || userId == 0) continue;
    IdentityRow row;
    row.name = name;
    row.frags = std::to_string(static_cast<int16_t>(frags));
    row.ping = std::to_string(ping);
    row.wonId = std::to_string(wonId);
    row.userId = std::to_string(userId);
    row.team = std::to_string(t);
    row.extraA = std::to_string(extraA);
    row.extraB = std::to_string(extraB);
    rows.push_back(std::move(row));
  }
  return rows;
}
