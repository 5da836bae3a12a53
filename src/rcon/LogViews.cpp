#include "rcon/LogViews.h"

#include <iterator>

#include "base/AsciiCase.h"
#include "players/WonIDDatabase.h"

namespace {
using sv = std::string_view;

constexpr LogFilterBox kAllBoxes[] = {{"All", true},  {"Kills", true}, {"TKs", true},  {"Att.", true},
                                      {"TAs", true},  {"Rcon", true},  {"Msgs", true}, {"Other", false}};
constexpr LogFilterBox kKillsBoxes[] = {{"All", true}, {"Kills", false}, {"TKs", true},
                                        {"Att.", false}, {"TAs", true},  {"None", false}};
constexpr LogFilterBox kMessagesBoxes[] = {{"All", false},      {"Say", true},       {"team say", true},
                                           {"rcon say", true},  {"a. r. say", true}, {"None", false}};

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0;
constexpr uint32_t kTeamKillBack = 0x0000C0;    // RGB(192, 0, 0)
constexpr uint32_t kAttackBack = 0x500000;      // RGB(0, 0, 80)
constexpr uint32_t kTeamAttackBack = 0x000070;  // RGB(112, 0, 0)

bool IsKillKind(LogEventKind k) { return k >= LogKind::kKill && k <= LogKind::kTeamAttack; }
bool IsMessageKind(LogEventKind k) {
  return k == LogKind::kChat || k == LogKind::kRconSay || k == LogKind::kRconAdminSay || k == LogKind::kTeamChat;
}

TeamCode LowTeam(const LogEvent& e) { return static_cast<TeamCode>(static_cast<uint32_t>(e.teams) & 0xFFFF); }
TeamCode HighTeam(const LogEvent& e) { return static_cast<TeamCode>(static_cast<uint32_t>(e.teams) >> 16); }

std::string FirstName(const LogEvent& e) { return e.player1 ? PrefixTeamTag(e.player1->name, LowTeam(e)) : ""; }
std::string SecondName(const LogEvent& e) { return e.player2 ? PrefixTeamTag(e.player2->name, HighTeam(e)) : ""; }
std::string SaidText(const LogEvent& e) { return e.kind == LogKind::kTeamChat ? "(team)" + e.text : e.text; }

sv TrimLeft(sv s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// White on the team colour; black on white when the team has none.
void TeamColors(TeamCode team, uint32_t* text, uint32_t* back) {
  const uint32_t c = GetTeamColor(team);
  if (c == kWhite) return;
  *text = kWhite;
  *back = c;
}

void KillKindColors(LogEventKind k, uint32_t* text, uint32_t* back) {
  if (k == LogKind::kTeamKill) *back = kTeamKillBack;
  else if (k == LogKind::kAttack) *back = kAttackBack;
  else if (k == LogKind::kTeamAttack) *back = kTeamAttackBack;
  else return;
  *text = kWhite;
}
}  // namespace

uint32_t LogListBit(LogListKind list) { return 1u << static_cast<int>(list); }

std::span<const LogFilterBox> LogFilterBoxes(LogListKind list) {
  switch (list) {
    case LogListKind::All: return kAllBoxes;
    case LogListKind::Kills: return kKillsBoxes;
    case LogListKind::Messages: return kMessagesBoxes;
    default: return {};
  }
}

LogListFilter::LogListFilter(LogListKind kind) : list(kind) {
  const auto boxes = LogFilterBoxes(kind);
  for (size_t i = 0; i < boxes.size(); ++i) box[i] = boxes[i].defaultOn;
}

int LogListFilter::NoneIndex() const {
  return (list == LogListKind::Kills || list == LogListKind::Messages) ? 5 : -1;
}

bool LogListFilter::IsKindBox(int index) const {
  return index > 0 && index < static_cast<int>(LogFilterBoxes(list).size()) && index != NoneIndex();
}

void LogListFilter::ApplyNone() {
  if (NoneIndex() < 0) return;
  for (int i = 0; i < kLogMaxFilterBoxes; ++i)
    if (IsKindBox(i) || i == NoneIndex()) box[i] = false;
}

void LogListFilter::ApplyAll() {
  if (NoneIndex() >= 0) box[NoneIndex()] = false;
}

bool LogListAccepts(const LogListFilter& f, const LogEvent& e) {
  const LogEventKind k = e.kind;
  switch (f.list) {
    case LogListKind::All: {
      if (f.AllOn()) return true;
      if (IsKillKind(k)) return f.box[1 + (k - LogKind::kKill)];
      if (IsMessageKind(k)) return f.box[6];
      if (k == LogKind::kRconOther) return f.box[5];
      return f.box[7];
    }
    case LogListKind::Kills:
      if (!IsKillKind(k) || !e.player1 || !e.player2) return false;
      return f.AllOn() || f.box[1 + (k - LogKind::kKill)];
    case LogListKind::Messages:
      if (!IsMessageKind(k) || !e.player1) return false;
      if (f.AllOn()) return true;
      if (k == LogKind::kChat) return f.box[1];
      if (k == LogKind::kTeamChat) return f.box[2];
      if (k == LogKind::kRconSay) return f.box[3];
      return f.box[4];
    case LogListKind::Vars: return k == LogKind::kCvar;
    case LogListKind::Admin: return k == LogKind::kAdmin || k == LogKind::kAdmin2;
  }
  return false;
}

std::string PrefixTeamTag(std::string_view name, TeamCode team) {
  const char* tag = team == 1 ? "(T)" : team == 2 ? "(CT)" : team == 4 ? "(RED)" : team == 5 ? "(BLUE)" : "";
  return std::string(tag) + std::string(name);
}

std::string LogMessagePart(std::string_view line) {
  if (line.rfind("log L ", 0) == 0 || line.rfind("L ", 0) == 0) {
    const size_t colon = line.find(": ");
    const size_t dash = line.find(" - ");
    if (colon != sv::npos && colon > 20 && dash != sv::npos && dash > 11 && dash < colon) {
      const sv part = TrimLeft(line.substr(colon + 2));
      if (!part.empty()) return std::string(part);
    }
  }
  return std::string(line);
}

std::string LogCellText(LogListKind list, const LogEvent& e, int column) {
  if (column == 0) return e.time;
  switch (list) {
    case LogListKind::All: return column == 1 ? LogMessagePart(e.line) : "";
    case LogListKind::Kills:
      if (column == 1) return FirstName(e);
      if (column == 2) return SecondName(e);
      return column == 3 ? e.text : "";
    case LogListKind::Messages:
      if (column == 1) return FirstName(e);
      return column == 2 ? SaidText(e) : "";
    case LogListKind::Vars:
      if (column == 1) return e.text;
      return column == 2 ? e.extra : "";
    case LogListKind::Admin: return column == 1 ? e.text : "";
  }
  return {};
}

int LogRowImage(const LogEvent& e, const CWonIDDatabase* database) {
  const WonIDEntry* entry = e.player1 ? e.player1->ShownEntry() : nullptr;
  if (!entry || !database) return 1;
  return GroupIconIndex(database->Groups()[static_cast<size_t>(entry->Group())].icon) + 2;
}

void LogCellColors(LogListKind list, const LogEvent& e, int column, uint32_t* text, uint32_t* back) {
  *text = kBlack;
  *back = kWhite;
  switch (list) {
    case LogListKind::All:
      if (column == 0) KillKindColors(e.kind, text, back);
      if (column == 1) TeamColors(LowTeam(e), text, back);
      break;
    case LogListKind::Kills:
      if (!e.player1 || !e.player2) break;
      if (column == 0) KillKindColors(e.kind, text, back);
      if (column == 1) TeamColors(LowTeam(e), text, back);
      if (column == 2) TeamColors(HighTeam(e), text, back);
      break;
    case LogListKind::Messages:
      if (column == 1 && e.player1) TeamColors(LowTeam(e), text, back);
      break;
    default: break;
  }
}

bool CompareDigitTexts(std::string_view a, std::string_view b, int* result) {
  const auto digits = [](sv s) { return s.find_first_not_of("0123456789") == sv::npos; };
  if (!digits(a) || !digits(b)) return false;
  // Leading zeros aside, the longer number is the larger; equal lengths
  // compare digit by digit. No conversion, so no length overflows.
  const auto strip = [](sv s) {
    const size_t first = s.find_first_not_of('0');
    return first == sv::npos ? sv{} : s.substr(first);
  };
  a = strip(a);
  b = strip(b);
  if (a.size() != b.size()) *result = a.size() < b.size() ? -1 : 1;
  else *result = a == b ? 0 : (a < b ? -1 : 1);
  return true;
}

int CompareLogEvents(const LogEvent& a, const LogEvent& b, LogListKind list, int column, bool ascending) {
  int result = 0;
  if (column == 0) {
    result = a.id > b.id ? 1 : (a.id < b.id ? -1 : 0);
  } else {
    const LogEventKind k = a.kind;
    std::string ta, tb;
    if (column == 1) {
      if (list == LogListKind::All || k == LogKind::kOther) {
        ta = LogMessagePart(a.line);
        tb = LogMessagePart(b.line);
      } else if (a.player1 && b.player1 && (IsKillKind(k) || IsMessageKind(k))) {
        ta = FirstName(a);
        tb = FirstName(b);
      } else if (k == LogKind::kCvar || k == LogKind::kAdmin || k == LogKind::kAdmin2) {
        ta = a.text;
        tb = b.text;
      }
    } else if (column == 2) {
      if (a.player2 && b.player2 && IsKillKind(k)) {
        ta = SecondName(a);
        tb = SecondName(b);
      } else if (IsMessageKind(k)) {
        ta = SaidText(a);
        tb = SaidText(b);
      } else if (k == LogKind::kCvar) {
        ta = a.extra;
        tb = b.extra;
      }
    } else if (column == 3 && IsKillKind(k)) {
      ta = a.text;
      tb = b.text;
    }
    const sv la = TrimLeft(ta), lb = TrimLeft(tb);
    if (!CompareDigitTexts(la, lb, &result)) result = CompareIgnoringAsciiCase(la, lb);
  }
  return ascending ? -result : result;
}
