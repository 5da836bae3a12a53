#pragma once
// What the rcon player list shows of a PlayerRow: cell texts, the sort order,
// the cell colours with their fading marks, and the row image. Kept apart
// from the widgets so the list, the probe and the tests share one version.
#include <cstdint>
#include <string>

class CPlayerTable;
class CWonIDDatabase;
struct PlayerRow;

namespace RconPlayerColumn {
enum : int { Name, Id, WonId, DbNames, DbComment, Kills, Deaths, Time, Ping, Team, Role, Loss, Address, Count };
}
// Column headings in order.
extern const char* const kPlayerColumnNames[RconPlayerColumn::Count];

std::string PlayerCellText(const PlayerRow& row, int column, const CPlayerTable& table);

// The list's order of two rows by `column`: 1, -1 or 0, negated while the
// list sorts ascending. Numbers compare as numbers, other texts without case.
int ComparePlayerTableRows(const PlayerRow& a, const PlayerRow& b, int column, bool ascending,
                           const CPlayerTable& table);

// Cell colours (0x00BBGGRR) at `now` (wall-clock seconds); false keeps black
// on white. Recent-kill marks fade from (240) to (0) over 8 seconds.
bool PlayerCellColors(const PlayerRow& row, int column, int64_t now, const CWonIDDatabase* database,
                      uint32_t* textColor, uint32_t* backColor);

// The row's image: its database group's icon + 2, or 1 without an entry.
int PlayerRowImage(const PlayerRow& row, const CWonIDDatabase* database);
