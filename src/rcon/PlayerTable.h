#pragma once
// The players of the server the rcon session administers.
//
// Filled from two sources: the "status" replies (CRconPlayers reads them and
// calls UpdateFromStatusLine) and the server log (the log-line parser calls
// UpdateFromLogToken / FindOrAddByName). Rows are only appended; a player who
// leaves keeps the row, only without the present flag, so the log can still
// refer to it. Row pointers stay valid until Clear() (a connection reset) or
// the table's end.
//
// Database links: each row points at its WonID entry and its IP entry of the
// player database (or null). The table listens to the database's change
// notice: a deleted entry is dropped from the rows, a cleared or reloaded
// database is linked again at once (RelinkDatabaseEntries).
//
// User-interface thread, except that a log-file replay worker calls the
// update operations; while the replay flag is set the table does not touch
// the say-target combos.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CWonIDDatabase;
struct WonIDEntry;

// Team of a player: 0 none, 1-11 the known teams, 12 + n the n-th further
// team name met.
using TeamCode = int32_t;

namespace PlayerFlag {
inline constexpr uint32_t kPresent = 1;      // in the last status reply or marked by the log
inline constexpr uint32_t kDead = 2;
inline constexpr uint32_t kCarrier = 4;      // carries the bomb or is the VIP (set by the log)
inline constexpr uint32_t kTeamKill = 8;     // recent team kill
inline constexpr uint32_t kTeamAttack = 0x10;
inline constexpr uint32_t kKill = 0x40;      // recent kill
inline constexpr uint32_t kRecentMarks = kTeamKill | kTeamAttack | kKill;
}  // namespace PlayerFlag

// The WonID every LAN or unauthenticated player reads (-1).
inline constexpr uint32_t kNoWonId = 0xFFFFFFFFu;
// A WonID that names one player: neither 0 (bots, unknown) nor kNoWonId,
// which many players share.
inline bool IsUniqueWonId(uint32_t wonId) { return wonId != 0 && wonId != kNoWonId; }

// Seconds a recent-kill mark stays (it fades over them).
inline constexpr int kRecentMarkSeconds = 8;

struct PlayerRow {
  uint32_t flags = 0;
  std::string name;
  uint32_t wonId = 0;  // 0 unknown
  int32_t userId = 0;  // the server's slot user id; 0 unknown
  int32_t frags = 0;
  int32_t teamKills = 0;
  int32_t deaths = 0;
  std::string address;  // IPv4 without the port
  TeamCode team = 0;
  std::string connectedTime;
  std::string role;
  int32_t loss = 0;
  int32_t ping = 0;
  int32_t killTime = 0;   // wall-clock seconds of the last kill or attack
  int32_t deathTime = 0;  // wall-clock seconds of the death
  WonIDEntry* wonIdEntry = nullptr;  // owned by the database
  WonIDEntry* ipEntry = nullptr;

  bool Present() const { return (flags & PlayerFlag::kPresent) != 0; }
  // The entry the list shows: the WonID entry, else the IP entry.
  const WonIDEntry* ShownEntry() const { return wonIdEntry ? wonIdEntry : ipEntry; }
};

// Team colour as 0x00BBGGRR: white for 0, negative codes and codes above 17.
uint32_t GetTeamColor(TeamCode team);
// Colour tag for IRC output ("<RED>", "<DBLUE>", "<DEFCOLOR>"...).
const char* GetTeamColorTag(TeamCode team, bool dark);

// A say-target combo box (the Console page's and the log page's), without
// its toolkit. Item data -1 means none is selected.
class SayTargetCombo {
 public:
  virtual ~SayTargetCombo() = default;
  virtual int Count() const = 0;
  virtual std::string Text(int index) const = 0;
  virtual int64_t Data(int index) const = 0;
  virtual int Selected() const = 0;  // -1: none
  virtual void Select(int index) = 0;
  virtual void Clear() = 0;
  virtual void Add(const std::string& text, int64_t data) = 0;
  // Bulk refills switch drawing off and back on (then repaint).
  virtual void SetRedraw(bool on) {}
};

// Find types of FindRowById / FindRowByText.
namespace PlayerFind {
inline constexpr int kAddress = 1;
inline constexpr int kWonId = 2;
inline constexpr int kUserId = 3;
inline constexpr int kName = 4;
}  // namespace PlayerFind

class CPlayerTable {
 public:
  CPlayerTable();
  virtual ~CPlayerTable();
  CPlayerTable(const CPlayerTable&) = delete;
  CPlayerTable& operator=(const CPlayerTable&) = delete;

  // The player database (null: no links). The table listens to its change
  // notice until another one (or null) is set.
  void SetDatabase(CWonIDDatabase* database);
  CWonIDDatabase* Database() const { return m_database; }

  // A player seen in the log. wonId -1 drops the WonID entry; 0 and empty
  // values keep what the row has. Returns the row (never null).
  PlayerRow* UpdateFromLogToken(const std::string& name, int32_t userId, uint32_t wonId, TeamCode team,
                                bool markPresent, const std::string& role);
  // A player line of a status reply.
  PlayerRow* UpdateFromStatusLine(const std::string& name, int32_t userId, uint32_t wonId, int32_t frags,
                                  const std::string& time, const std::string& address, int32_t loss, int32_t ping,
                                  bool markPresent);
  // The row of that name (added when missing), not marked present.
  PlayerRow* FindOrAddByName(const std::string& name);
  // type PlayerFind::kWonId or kUserId; searched from the last row.
  PlayerRow* FindRowById(int type, uint32_t value) const;
  // Whether the row is one of the table's (a pointer kept across a refresh).
  bool HoldsRow(const PlayerRow* row) const;
  // type PlayerFind::kName or kAddress; exact, from the last row.
  PlayerRow* FindRowByText(int type, const std::string& text) const;

  void ClearRowFlags(uint32_t mask);
  void ClearPresentFlags() { ClearRowFlags(PlayerFlag::kPresent); }
  // Per-map values back to 0 (names, WonIDs, addresses, roles and links stay).
  void ResetForNewMap();
  void Clear();
  // Clears the recent-kill marks of rows whose kill is more than 8 s before
  // `now` (wall-clock seconds). True when a row changed.
  bool ExpireRecentMarks(int64_t now);

  TeamCode TeamCodeFromName(const std::string& name);
  std::string TeamName(TeamCode team) const;

  // Refills a say-target combo: the plain and plug-in say commands, then one
  // private-say entry per named row (item data = userid); keeps the choice.
  void FillSayTargetCombo(SayTargetCombo& combo, bool adminMod, bool clanMod) const;
  // Refills both registered combos (not during a replay); a combo that holds
  // these entries already stays as it is.
  void RefillSayTargets();
  // Looks every row's entries up again (after the database changed).
  void RelinkDatabaseEntries();

  int RowCount() const { return static_cast<int>(m_rows.size()); }
  PlayerRow* Row(int index) const { return m_rows[static_cast<size_t>(index)].get(); }
  const std::vector<std::string>& FurtherTeams() const { return m_furtherTeams; }

  // Copied from the General page: which plug-ins the server runs.
  int adminModPresent = 0;
  int clanModPresent = 0;
  // The Console page's and the log page's say-target combos (may be null).
  SayTargetCombo* sayTargets[2] = {nullptr, nullptr};
  // The settings record's log-replay flag (null: never replaying).
  const int* replayRunning = nullptr;

 private:
  // The say-target entries (text, item data) in the combo's order.
  using SayTargetList = std::vector<std::pair<std::string, int64_t>>;
  SayTargetList SayTargetEntries(bool adminMod, bool clanMod) const;
  static void FillSayTargetCombo(SayTargetCombo& combo, const SayTargetList& entries);
  PlayerRow* FindOrAdd(const std::string& name, int32_t userId, uint32_t wonId);
  void LinkWonId(PlayerRow& row, uint32_t wonId, const std::string& name);
  WonIDEntry* LookUpIp(const std::string& address, const std::string& name, bool create) const;
  bool AutoAdd() const;
  bool AutoAddIp() const;
  bool Replaying() const { return replayRunning && *replayRunning != 0; }
  void OnDatabaseChange(int change, const WonIDEntry* deleted);

  CWonIDDatabase* m_database = nullptr;
  int m_listener = 0;
  std::vector<std::string> m_furtherTeams;
  std::vector<std::unique_ptr<PlayerRow>> m_rows;
};
