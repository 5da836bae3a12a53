#include "rcon/PlayerListCells.h"

#include <cctype>
#include <cstdlib>

#include "base/StringTests.h"
#include "players/WonIDDatabase.h"
#include "rcon/PlayerTable.h"

const char* const kPlayerColumnNames[RconPlayerColumn::Count] = {
    "name", "id", "wonid", "wonidDB names", "wonidDB comment", "kills", "deaths", "time", "ping", "team", "role",
    "loss", "adr"};

namespace {
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }
constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kBlack = 0;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The texts the sort compares: the cells', except that ping is unsigned.
std::string SortText(const PlayerRow& r, int column, const CPlayerTable& table) {
  switch (column) {
    case RconPlayerColumn::Ping: return std::to_string(static_cast<uint32_t>(r.ping));
    case RconPlayerColumn::DbNames:
    case RconPlayerColumn::DbComment:
    case RconPlayerColumn::Role: return {};
    default: return PlayerCellText(r, column, table);
  }
}

// Shade of a fading mark d seconds after the event.
uint32_t Fade(int64_t d) { return static_cast<uint32_t>(240 - 30 * d); }
}  // namespace

std::string PlayerCellText(const PlayerRow& r, int column, const CPlayerTable& table) {
  const WonIDEntry* e = r.ShownEntry();
  switch (column) {
    case RconPlayerColumn::Name: return r.name;
    case RconPlayerColumn::Id: return std::to_string(static_cast<uint32_t>(r.userId));
    case RconPlayerColumn::WonId: return std::to_string(r.wonId);
    case RconPlayerColumn::DbNames: return e ? GetNamesDisplayText(e->names) : std::string();
    case RconPlayerColumn::DbComment: return e ? e->comment : std::string();
    case RconPlayerColumn::Kills: return std::to_string(r.frags);
    case RconPlayerColumn::Deaths: return std::to_string(r.deaths);
    case RconPlayerColumn::Time: return r.connectedTime;
    case RconPlayerColumn::Ping: return std::to_string(r.ping);
    case RconPlayerColumn::Team: return table.TeamName(r.team);
    case RconPlayerColumn::Role: return r.role;
    case RconPlayerColumn::Loss: return std::to_string(r.loss);
    case RconPlayerColumn::Address: return r.address;
    default: return {};
  }
}

int ComparePlayerTableRows(const PlayerRow& a, const PlayerRow& b, int column, bool ascending,
                           const CPlayerTable& table) {
  const std::string ta = SortText(a, column, table);
  const std::string tb = SortText(b, column, table);
  int result = 0;
  if (IsAllDigits(ta) && IsAllDigits(tb) && !ta.empty() && !tb.empty()) {
    const unsigned long long na = std::strtoull(ta.c_str(), nullptr, 10);
    const unsigned long long nb = std::strtoull(tb.c_str(), nullptr, 10);
    result = na > nb ? 1 : na < nb ? -1 : 0;
  } else {
    const int c = Upper(ta).compare(Upper(tb));
    result = c > 0 ? 1 : c < 0 ? -1 : 0;
  }
  return ascending ? -result : result;
}

bool PlayerCellColors(const PlayerRow& r, int column, int64_t now, const CWonIDDatabase* database,
                      uint32_t* textColor, uint32_t* backColor) {
  *textColor = kBlack;
  *backColor = kWhite;
  const WonIDEntry* e = r.ShownEntry();
  bool colored = false;
  switch (column) {
    case RconPlayerColumn::Name: {
      *backColor = GetTeamColor(r.team);
      *textColor = *backColor == kWhite ? kBlack : kWhite;
      if (r.flags & PlayerFlag::kDead) *textColor = Rgb(180, 180, 180);
      return true;
    }
    case RconPlayerColumn::Id:
    case RconPlayerColumn::WonId:
      if (e && e->IsBanned()) {
        *textColor = Rgb(208, 0, 0);
        return true;
      }
      [[fallthrough]];
    case RconPlayerColumn::Kills:
      if (r.flags & PlayerFlag::kRecentMarks) {
        int64_t d = now - r.killTime;
        if (d < 0) d = 0;
        // Marks older than 8 s are cleared by the table's tick, not here.
        if (d > kRecentMarkSeconds) return false;
        const uint32_t c = Fade(d);
        if (r.flags & PlayerFlag::kTeamKill)
          *textColor = Rgb(c, 0, 0);
        else if (r.flags & PlayerFlag::kTeamAttack)
          *textColor = Rgb(c, c / 2, c / 3);
        else
          *textColor = Rgb(0, 0, c);
        colored = true;
      }
      return colored;
    case RconPlayerColumn::DbNames:
      if (!database || !e) return false;
      *textColor = database->GetNameColor(e);
      return true;
    case RconPlayerColumn::DbComment:
      if (!database || !e) return false;
      *textColor = database->GetCommentColor(e);
      return true;
    case RconPlayerColumn::Deaths: {
      const int64_t d = now - r.deathTime;
      if (d < 0) {
        *textColor = Rgb(0, 0, 240);
        return true;
      }
      if (d <= kRecentMarkSeconds) {
        *textColor = Rgb(0, 0, Fade(d));
        return true;
      }
      return false;
    }
    default:
      if (column >= RconPlayerColumn::Time && (r.flags & PlayerFlag::kCarrier)) {
        *textColor = Rgb(180, 0, 0);
        return true;
      }
      return false;
  }
}

int PlayerRowImage(const PlayerRow& r, const CWonIDDatabase* database) {
  const WonIDEntry* e = r.ShownEntry();
  if (!e || !database) return 1;
  return GroupIconIndex(database->Groups()[static_cast<size_t>(e->Group())].icon) + 2;
}
