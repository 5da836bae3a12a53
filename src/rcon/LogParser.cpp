#include "rcon/LogParser.h"

#include <strings.h>

#include <cstring>

#include "base/StringTests.h"
#include "platform/Clock.h"
#include "players/WonIDDatabase.h"
#include "players/WonIDEntry.h"
#include "rcon/LogEventStore.h"
#include "rcon/PlayerTable.h"

namespace {
using sv = std::string_view;
constexpr size_t npos = sv::npos;

bool Starts(sv text, sv prefix) { return PrefixDiffers(text, prefix) == 0; }
bool StartsNoCase(sv text, sv prefix) {
  return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
sv TrimLeft(sv t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  return t;
}
sv TrimRight(sv t) {
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}
sv Trim(sv t) { return TrimLeft(TrimRight(t)); }
sv Sub(sv t, size_t from, size_t to) {  // [from, to), clamped
  if (from >= t.size() || to <= from) return {};
  return t.substr(from, to - from);
}
// An id field of a player token: digits only (none reads as 0) whose value
// fits 32 bits. A longer number makes the token unreadable rather than name
// an id the server never gave.
bool ReadIdField(sv digits, uint32_t* value) {
  uint64_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    n = n * 10u + static_cast<uint64_t>(c - '0');
    if (n > UINT32_MAX) return false;
  }
  *value = static_cast<uint32_t>(n);
  return true;
}
// The quoted text that starts at `from` (up to the next quote or the end).
sv QuotedAt(sv t, size_t from) {
  if (from > t.size()) return {};
  const size_t q = t.find('"', from);
  return Sub(t, from, q == npos ? t.size() : q);
}

struct TeamTrigger {
  const char* name;
  LogEventKind kind;
};
constexpr TeamTrigger kTeamTriggers[] = {
    {"Target_Bombed", LogKind::kTargetBombed},         {"Bomb_Defused", LogKind::kBombDefused},
    {"Target_Saved", LogKind::kTargetSaved},           {"VIP_Escaped", LogKind::kVipEscaped},
    {"VIP_Assassinated", LogKind::kVipAssassinated},   {"Round_Draw", LogKind::kRoundDraw},
    {"Hostages_Not_Rescued", LogKind::kHostagesNotRescued}, {"All_Hostages_Rescued", LogKind::kAllHostagesRescued},
    {"CTs_Win", LogKind::kCtsWin},                     {"Terrorists_Win", LogKind::kTerroristsWin},
};

// Team Fortress triggers, exact; a later match would override an earlier one.
constexpr TeamTrigger kTfcTriggers[] = {
    {"Sentry_Built_Level_1", 55}, {"Sentry_Upgrade_Level_2", 56}, {"Sentry_Upgrade_Level_3", 57},
    {"Sentry_Dismantle", 58},     {"Sentry_Destroyed", 60},       {"Sentry_Repair", 59},
    {"Built_Dispenser", 61},      {"Dispenser_Repair", 63},       {"Dispenser_Dismantle", 62},
    {"Dispenser_Destroyed", 64},  {"rhand", 72},                  {"goalitem", 71},
    {"Passed_On_Infection", 74},  {"Team 1 dropoff", 69},         {"Team 2 dropoff", 70},
    {"Medic_Infection", 73},      {"Red Flag", 65},               {"Blue Flag", 66},
    {"Yellow Flag", 67},          {"Green Flag", 68},
};

// Counter-Strike triggers, without regard to case; the first match decides.
enum class Carrier { Clear, Set, Keep };
struct CsTrigger {
  const char* name;
  LogEventKind kind;
  Carrier carrier;
};
constexpr CsTrigger kCsTriggers[] = {
    {"Dropped_The_Bomb", 32, Carrier::Clear},
    {"Planted_The_Bomb", 31, Carrier::Clear},
    {"Escaped_As_VIP", 34, Carrier::Clear},
    {"Spawned_With_The_Bomb", 30, Carrier::Set},
    {"Got_The_Bomb", 33, Carrier::Set},
    {"Became_VIP", 29, Carrier::Set},
    {"Begin_Bomb_Defuse_Without_Kit", 36, Carrier::Keep},
    {"Begin_Bomb_Defuse_With_Kit", 35, Carrier::Keep},
    {"Defused_The_Bomb", 37, Carrier::Keep},
    {"Assassinated_The_VIP", 82, Carrier::Keep},
};

constexpr const char* kRconSayWords[] = {"say ", "say_team ", "cm_say ", "cm_sayadmin ", "cm_teamsay "};
constexpr const char* kAdminSayWords[] = {"admin_csay ", "admin_chat ", "admin_tsay ",
                                          "admin_psay ", "admin_ssay ", "admin_say "};

// Team names of the tokens as the modifications write them.
void RewriteTeam(std::string& team, std::string& role) {
  if (Starts(team, "axis-")) {
    team = "Axis";
  } else if (Starts(team, "allie-")) {
    team = "Allies";
  } else if (Starts(team, "d_rebel_")) {
    role = team.substr(8);
    team = "d_rebel";
  } else if (Starts(team, "d_army_")) {
    role = team.substr(7);
    team = "d_army";
  }
}
}  // namespace

struct CLogParser::Line {
  std::string line;
  std::string time;
  sv message;
  PlayerRow* player1 = nullptr;
  PlayerRow* player2 = nullptr;
  std::string extra;
  LogEventKind kind = LogKind::kOther;
  std::string shownLine;  // set when the event shows another text than `line`
};

CLogParser::CLogParser(CLogEventStore& store, CPlayerTable& players, const Clock& clock, const int* replaying)
    : m_store(store), m_players(players), m_clock(clock), m_replaying(replaying) {}

void CLogParser::MarkPresent(PlayerRow* row) const {
  if (row && !Replaying()) row->flags |= PlayerFlag::kPresent;
}

int CLogParser::ParsePlayerToken(sv text, PlayerRow** row) {
  const size_t lead = text.size() - TrimLeft(text).size();
  const sv t = text.substr(lead);
  if (t.empty() || t[0] != '"') return -1;
  // Every '<' is tried in turn. The part after the first '>' decides the long
  // form and is the same for all '<' before that '>', so it is worked out once
  // per '>': the retries stay linear even on a hostile line.
  size_t chainFor = npos, wonEnd = npos, teamEnd = npos;
  bool chainOk = false;
  size_t e = npos;
  // A name holds no double quote (the engine allows none), so a '<' behind
  // the next quote would make the name span into the rest of the line: a
  // killer whose ids are no numbers would lend his name to the victim's ids.
  const size_t nameEnd = t.find('"', 1);
  for (size_t s = t.find('<', 1); s != npos && s < nameEnd; s = t.find('<', s + 1)) {
    if (e == npos || e < s) e = t.find('>', s);
    if (e == npos) return -1;
    const sv name = t.substr(1, s - 1);
    uint32_t userid = 0;
    const bool useridOk = ReadIdField(Sub(t, s + 1, e), &userid);
    const char after = e + 1 < t.size() ? t[e + 1] : '\0';
    if (after == '"') {
      if (!useridOk) continue;
      *row = m_players.UpdateFromLogToken(std::string(name), static_cast<int32_t>(userid), 0, 0, false, {});
      return static_cast<int>(lead + e + 2);
    }
    if (after != '<') continue;
    if (chainFor != e) {
      chainFor = e;
      wonEnd = t.find('>', e + 2);
      chainOk = wonEnd != npos && wonEnd + 1 < t.size() && t[wonEnd + 1] == '<';
      if (chainOk) {
        teamEnd = t.find('>', wonEnd + 2);
        chainOk = teamEnd != npos && teamEnd + 1 < t.size() && t[teamEnd + 1] == '"';
      }
    }
    if (!chainOk) continue;
    uint32_t wonId = 0;
    if (!useridOk || !ReadIdField(Sub(t, e + 2, wonEnd), &wonId)) continue;
    std::string team(Sub(t, wonEnd + 2, teamEnd));
    std::string role;
    RewriteTeam(team, role);
    const TeamCode code = m_players.TeamCodeFromName(team);
    *row = m_players.UpdateFromLogToken(std::string(name), static_cast<int32_t>(userid), wonId, code, false, role);
    return static_cast<int>(lead + teamEnd + 2);
  }
  return -1;
}

LogEvent* CLogParser::Add(Line& l, std::string text, std::string extra, LogEventKind kind) {
  return m_store.AddEvent(l.shownLine.empty() ? l.line : l.shownLine, l.time, std::move(text), std::move(extra), l.player1, l.player2, kind);
}

void CLogParser::ParseLogLine(sv text) {
  if (Starts(text, kEnableLog)) {
    sv key = text.substr(kEnableLog.size());
    if (!key.empty() && key.back() == '\n') key.remove_suffix(1);
    if (!key.empty() && key.back() == '\r') key.remove_suffix(1);
    if (hooks) hooks->AnswerPelluxKey(std::string(key));
    return;
  }
  if (text == kHeartbeat) {
    if (hooks) hooks->AnswerPelluxHeartbeat();
    return;
  }
  Line l;
  {
    std::string noFeeds;
    noFeeds.reserve(text.size());
    for (char c : text)
      if (c != '\n') noFeeds += c;
    l.line = std::string(Trim(noFeeds));
  }
  if (!Replaying() && hooks) hooks->SaveLogLine(l.line);

  const sv line = l.line;
  if (Starts(line, "log L ") || Starts(line, "L ")) {
    const size_t c = line.find(": ");
    if (c != npos && c > 20) {
      const size_t d = line.find(" - ");
      if (d != npos && d > 10 && d < c) {
        l.time = std::string(Trim(Sub(line, d + 3, c)));
        l.message = TrimLeft(line.substr(c + 2));
      }
    }
  }
  LogEvent* event = nullptr;
  if (l.message.empty()) {
    l.message = line;
    l.time = "?";
  } else {
    bool done = false;
    const sv m = l.message;
    if (Starts(m, "World triggered \"")) done = WorldTrigger(l);
    else if (Starts(m, "Secure: \"")) SecureLine(l);
    else if (Starts(m, "Loading map \"")) done = MapLine(l, LogKind::kMapLoad);
    else if (Starts(m, "Started map \"")) done = MapLine(l, LogKind::kMapStart);
    else if (Starts(m, "Team ")) done = TeamLine(l);
    else if (!m.empty() && m[0] == '"') done = PlayerLine(l);
    if (!done) done = ClosingTests(l);
    if (done) event = m_store.LastEvent();
  }
  // A refused rcon attempt shows its password (often the real one mistyped):
  // masked like an accepted one's.
  if (!event && Starts(l.message, "Bad Rcon: ")) l.shownLine = MaskRconPassword(l.line);
  if (!event) event = Add(l, {}, l.extra, l.kind);
  // Distribution.
  const LogEventKind k = event->kind;
  if (relay && k != LogKind::kOther && k != LogKind::kCvar && k != LogKind::kAdmin && k != LogKind::kAdmin2)
    relay->RelayEvent(*event);
  if (hooks) hooks->EventAdded(*event);
}

bool CLogParser::WorldTrigger(Line& l) {
  const sv m = l.message;
  const size_t q = m.find('"', 17);
  if (q == npos || q < 18) return false;
  const sv name = Sub(m, 17, q);
  if (Starts(name, "Round_End")) {
    m_players.ClearRowFlags(PlayerFlag::kDead | PlayerFlag::kCarrier);
    l.kind = LogKind::kRoundEnd;
  } else if (Starts(name, "Round_Start")) {
    m_players.ClearRowFlags(PlayerFlag::kDead);
    l.kind = LogKind::kRoundStart;
  } else if (Starts(name, "Restart_Round_(")) {
    const size_t u = name.find('_', 15);
    Add(l, std::string(m), std::string(Sub(name, 15, u == npos ? name.size() : u)), LogKind::kRestartRound);
    return true;
  }
  return false;
}

void CLogParser::SecureLine(Line& l) {
  const sv m = l.message;
  PlayerRow* row = nullptr;
  if (ParsePlayerToken(m.substr(8), &row) < 0) return;
  l.player1 = row;
  if (m.find("was detected cheating") == npos) return;
  CWonIDDatabase* db = m_players.Database();
  if (!db || row->wonId == 0) return;
  WonIDEntry* entry = db->FindEntry(row->wonId, 0);
  if (!entry) return;
  std::string code;
  const size_t c = m.find("(code ");
  if (c != npos) {
    const size_t close = m.find(')', c);
    code = std::string(m.substr(c, close == npos ? npos : close + 1 - c));
  }
  static constexpr const char* kCheat = "Cheat detected by valve ";
  if (entry->comment.find(kCheat) == std::string::npos) entry->comment += kCheat + code;
  entry->lastEdit = static_cast<uint32_t>(m_clock.WallSeconds());
  entry->flags = (entry->flags & ~WonIDFlag::kGroupMask) | 12u;
}

bool CLogParser::MapLine(Line& l, LogEventKind kind) {
  m_players.ResetForNewMap();
  Add(l, std::string(QuotedAt(l.message, l.message.find('"') + 1)), {}, kind);
  return true;
}

bool CLogParser::TeamLine(Line& l) {
  const sv m = l.message;
  if (m.size() > 5 && m[5] == '"') {
    const size_t q = m.find('"', 6);
    if (q == npos) return false;  // E5
    const sv rest = TrimLeft(m.substr(q + 1));
    const size_t close = Starts(rest, "triggered \"") ? rest.find('"', 11) : npos;
    if (close != npos) {
      const sv trigger = Sub(rest, 11, close);
      std::string tail;
      const sv after = TrimLeft(rest.substr(close + 1));
      for (size_t i = 0; i < after.size(); ++i) {
        if (after.compare(i, 3, ") (") == 0) {
          tail += ',';
          i += 2;
        } else if (after[i] != '"') {
          tail += after[i];
        }
      }
      std::string shown(trigger);
      for (char& c : shown)
        if (c == '_') c = ' ';
      lastRoundText = shown + " " + tail;
      if (!Replaying() && hooks) hooks->ShowLastRoundText(lastRoundText);
      for (const TeamTrigger& t : kTeamTriggers) {
        if (trigger == t.name) {
          Add(l, std::move(tail), {}, t.kind);
          return true;
        }
      }
      l.kind = LogKind::kTeamTrigger;
      return false;
    }
    if (rest.find("scored \"") != npos) {
      Add(l, {}, std::string(m), LogKind::kTeamScored);
      return true;
    }
    return false;
  }
  if (m.find("won this round") != npos) {
    Add(l, std::string(m), {}, LogKind::kVipKilled);
    return true;
  }
  return false;
}

bool CLogParser::PlayerLine(Line& l) {
  const sv m = l.message;
  const int end = ParsePlayerToken(m, &l.player1);
  if (end < 0) {
    l.player1 = nullptr;
    return false;
  }
  PlayerRow* p1 = l.player1;
  const sv rest = TrimLeft(m.substr(static_cast<size_t>(end)));
  const bool say = Starts(rest, "say ");
  if (say || Starts(rest, "say_team ")) {
    const size_t b = rest.find(" \"");
    const size_t last = rest.rfind('"');
    if (b == npos || last == npos || last < b + 2) return false;
    std::string chat(Sub(rest, b + 2, last));
    if (relay) relay->CheckServerGuard(chat, p1);
    MarkPresent(p1);
    LogEvent* ev = Add(l, std::move(chat), {}, say ? LogKind::kChat : LogKind::kTeamChat);
    ev->teams = p1->team & 0xFFFF;
    return true;
  }
  if (Starts(rest, "committed suicide") || Starts(rest, "killed self")) {
    std::string weapon;
    if (Starts(rest, "committed suicide with \"")) weapon = std::string(QuotedAt(rest, 24));
    else if (Starts(rest, "killed self with ")) weapon = std::string(rest.substr(17));
    p1->flags |= PlayerFlag::kDead;
    MarkPresent(p1);
    const LogEventKind kind = weapon.empty() ? LogKind::kSuicideNoWeapon : LogKind::kSuicide;
    Add(l, std::move(weapon), {}, kind);
    return true;
  }
  if (Starts(rest, "disconnected")) {
    if (!Replaying()) p1->flags &= ~PlayerFlag::kPresent;
    Add(l, {}, {}, LogKind::kDisconnect);
    return true;
  }
  if (Starts(rest, "connected, address \"")) {
    p1->address = std::string(Sub(rest, 20, rest.size() - 1));
    MarkPresent(p1);
    Add(l, {}, {}, LogKind::kConnect);
    return true;
  }
  if (Starts(rest, "entered the game")) {
    MarkPresent(p1);
    Add(l, {}, {}, LogKind::kEnterGame);
    return true;
  }
  if (Starts(rest, "joined team \"")) {
    const size_t last = rest.rfind('"');
    if (last != npos && last >= 13) {
      // The team is inside the quotes (from 13, not 12, which is the quote).
      std::string team(Sub(rest, 13, last));
      MarkPresent(p1);
      p1->team = m_players.TeamCodeFromName(team);
      Add(l, std::move(team), {}, LogKind::kTeamSelect);
      return true;
    }
    return false;
  }
  if (Starts(rest, "triggered \"")) {
    PlayerTrigger(l, rest);
    return false;
  }
  if (Starts(rest, "changed name to \"")) {
    Add(l, std::string(QuotedAt(rest, 17)), {}, LogKind::kNameChange);
    return true;
  }
  if (Starts(rest, "changed role to \"")) {
    std::string role(QuotedAt(rest, 17));
    p1->role = role;
    Add(l, std::move(role), {}, LogKind::kRoleSelect);
    return true;
  }
  if (Starts(rest, "killed ")) return KillOrAttack(l, rest, true);
  if (Starts(rest, "attacked ")) return KillOrAttack(l, rest, false);
  return false;
}

void CLogParser::PlayerTrigger(Line& l, sv rest) {
  PlayerRow* p1 = l.player1;
  MarkPresent(p1);
  const size_t close = rest.find('"', 11);
  const sv trigger = Sub(rest, 11, close == npos ? rest.size() : close);
  for (const TeamTrigger& t : kTfcTriggers)
    if (trigger == t.name) l.kind = t.kind;
  if (trigger == "info_player_teamspawn") p1->flags &= ~PlayerFlag::kDead;
  const sv after = close == npos ? sv{} : rest.substr(close + 1);
  if (!after.empty() && Starts(after, " against \"")) {
    const sv victim = after.substr(9);
    const int end = ParsePlayerToken(victim, &l.player2);
    if (end < 0) {
      l.player2 = nullptr;
    } else {
      const sv with = TrimLeft(victim.substr(static_cast<size_t>(end)));
      if (Starts(with, "with \"")) l.extra = std::string(with.substr(5));
    }
  }
  if (!l.player2 && trigger == "Dispenser_Destroyed") l.kind = LogKind::kDispenserDetonate;
  if (!l.player2 && trigger == "Sentry_Destroyed") l.kind = LogKind::kSentryDetonate;
  for (const CsTrigger& t : kCsTriggers) {
    if (trigger.size() != std::strlen(t.name) || !StartsNoCase(trigger, t.name)) continue;
    l.kind = t.kind;
    if (t.carrier == Carrier::Clear) p1->flags &= ~PlayerFlag::kCarrier;
    if (t.carrier == Carrier::Set) p1->flags |= PlayerFlag::kCarrier;
    break;
  }
}

bool CLogParser::KillOrAttack(Line& l, sv rest, bool kill) {
  PlayerRow* p1 = l.player1;
  MarkPresent(p1);
  const size_t blank = rest.find(' ');
  const sv victim = rest.substr(blank + 1);
  const int end = ParsePlayerToken(victim, &l.player2);
  if (end < 0) {
    l.player2 = nullptr;
    return false;
  }
  PlayerRow* p2 = l.player2;
  MarkPresent(p2);
  const sv after = victim.substr(static_cast<size_t>(end));
  std::string weapon;
  const size_t q = Starts(after, " with \"") ? after.find('"', 8) : npos;
  if (q != npos) weapon = std::string(Sub(after, 7, q));
  else if (Starts(after, " with ")) weapon = std::string(after.substr(6));
  else return false;

  const int64_t now = m_clock.WallSeconds();
  const bool sameTeam = p2->team == p1->team;
  LogEventKind kind;
  if (sameTeam && kill) {
    kind = LogKind::kTeamKill;
    p1->flags = (p1->flags | PlayerFlag::kTeamKill) & ~(PlayerFlag::kTeamAttack | PlayerFlag::kKill);
    p1->killTime = static_cast<int32_t>(now);
    ++p1->teamKills;
    p2->flags |= PlayerFlag::kDead;
    p2->deathTime = static_cast<int32_t>(now);
    ++p2->deaths;
  } else if (sameTeam) {
    kind = LogKind::kTeamAttack;
    if (!(p1->flags & PlayerFlag::kTeamKill)) {
      p1->flags |= PlayerFlag::kTeamAttack;
      p1->killTime = static_cast<int32_t>(now);
    }
  } else if (kill) {
    kind = LogKind::kKill;
    if (!(p1->flags & PlayerFlag::kTeamKill)) {
      p1->flags |= PlayerFlag::kKill;
      ++p1->frags;
      p1->killTime = static_cast<int32_t>(now);
    }
    p2->flags |= PlayerFlag::kDead;
    ++p2->deaths;
    p2->deathTime = static_cast<int32_t>(now);
  } else {
    kind = LogKind::kAttack;
  }
  LogEvent* ev = Add(l, std::move(weapon), {}, kind);
  ev->teams = static_cast<int32_t>((static_cast<uint32_t>(p2->team) << 16) | (static_cast<uint32_t>(p1->team) & 0xFFFF));
  return true;
}

bool CLogParser::ClosingTests(Line& l) {
  const sv m = l.message;
  if (Starts(m, "[ADMIN]") || Starts(m, "[CM]")) {
    Add(l, std::string(m), {}, LogKind::kAdmin);
    return true;
  }
  if (Starts(m, "Server cvar \"")) {
    const size_t q = m.find('"', 13);
    const size_t b = q == npos ? npos : m.find(" \"", q + 1);  // the value's opening quote: ` = "`
    const size_t last = m.rfind('"');
    if (b != npos && last != npos && last > b + 1) {
      Add(l, std::string(Sub(m, 13, q)), std::string(Sub(m, b + 2, last)), LogKind::kCvar);
      return true;
    }
    return false;
  }
  if (Starts(m, "\"Axis\" scored \"") || Starts(m, "\"Allies\" scored \"")) {
    l.kind = LogKind::kDodScore;
    l.extra = std::string(m);
    return false;
  }
  if (Starts(m, "Rcon: \"rcon ")) {
    RconLine(l);
    return true;
  }
  return false;
}

void CLogParser::RconLine(Line& l) {
  const sv m = l.message;
  // The password never reaches the lists, the relay or the probe.
  l.shownLine = MaskRconPassword(l.line);
  auto other = [&] {
    l.player1 = l.player2 = nullptr;
    Add(l, {}, {}, LogKind::kRconOther);
  };
  const size_t s = m.rfind("\" from \"");
  if (s == npos || s == 0) return other();
  sv source = TrimRight(m.substr(s + 8));
  if (!source.empty() && source.back() == '"') source.remove_suffix(1);
  const size_t b = m.find(' ', 13);
  if (b == npos) return other();
  size_t p = b;
  if (b < s) p = (b + 1 < m.size() && m[b + 1] == '"') ? m.find('"', b + 2) : m.find(' ', b + 1);
  if (p == npos) return other();
  const sv command = TrimLeft(Sub(m, p + 1, s));
  for (const char* word : kRconSayWords) {
    if (Starts(command, word)) {
      l.player1 = m_players.FindOrAddByName(std::string(source));
      Add(l, std::string(command.substr(std::strlen(word))), {}, LogKind::kRconSay);
      return;
    }
  }
  if (Starts(command, "admin_command ")) {
    const sv rest = command.substr(14);
    for (const char* word : kAdminSayWords) {
      if (Starts(rest, word)) {
        l.player1 = m_players.FindOrAddByName(std::string(source));
        Add(l, std::string(rest), {}, LogKind::kRconAdminSay);
        return;
      }
    }
  }
  other();
}

std::string MaskRconPassword(sv line) {
  static constexpr sv kRcon = "Rcon: \"rcon ";
  const size_t r = line.find(kRcon);
  if (r == npos) return std::string(line);
  const size_t challenge = r + kRcon.size();
  const size_t b = line.find(' ', challenge);
  if (b == npos || b + 1 >= line.size()) return std::string(line);
  size_t from = b + 1, to;
  if (line[from] == '"') {
    ++from;
    to = line.find('"', from);
  } else {
    to = line.find(' ', from);
  }
  if (to == npos) to = line.size();
  std::string masked(line.substr(0, from));
  masked += "***";
  masked += line.substr(to);
  return masked;
}
