#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rcon/RconPageReaders.h"

class CPlayerTable;
struct PlayerRow;

// The widgets of the "Players" page. Null view: nothing is shown (tests,
// probe); the logic still keeps the table up to date.
class RconPlayersView {
 public:
  virtual ~RconPlayersView() = default;
  // Copies the edits and check boxes into CRconPlayers; false when a value
  // cannot be taken.
  virtual bool ReadControls() { return true; }
  virtual void ShowFields() {}
  // Rebuilds the list from the table's present rows, in place.
  virtual void RefillList() {}
  // Empties the list: the table is about to free the rows it points at.
  virtual void RemoveAllRows() {}
  // Repaints these rows where they stand (texts, marks or image changed);
  // sorts again when `changedColumns` (bit per column) holds the sort column.
  virtual void UpdateRows(const std::vector<PlayerRow*>& rows, uint32_t changedColumns) {}
  // Repaints the list (the fading marks move on).
  virtual void RepaintList() {}
  // Shows the player-info text.
  virtual void ShowPlayerInfo() {}
  // The row the list highlights, which is also its selection mark; null when
  // none is (a command then sends nothing).
  virtual PlayerRow* SelectedRow() const { return nullptr; }
};

// The "Players" page without its widgets: the status and user readers of the
// reply routing, the status refresh (button, activation, periodic), the
// player buttons and the page settings.
class CRconPlayers final : public RconPageReaders {
 public:
  CRconPlayers(CRconSession& owner, CPlayerTable& table);

  // --- readers
  bool ReadVarReply(const std::string&, bool) override { return false; }
  bool ReadStatusReply(const std::string& statusText) override;
  bool ReadUserReply(const std::string& text) override;
  void SetPluginFlags(bool adminMod, bool clanMod) override;
  void ResetConnection() override;
  void FillControlInputs(RconControlInputs& in) const override;
  void ConnectedTick() override;

  // --- page
  // The page's set-up: settings into the fields, list filled, page ready.
  void Init();
  // The page became the shown one.
  void Activate();
  void RequestStatus();
  void RefreshPlayerList();
  // After a log event: only the rows whose texts, marks or image changed are
  // repainted, and the say targets only when they changed; the whole list is
  // refilled only when players came or went (a busy server sends tens of
  // events a second).
  void RefreshChangedPlayers();
  // A row became selected: asks for its user information (state 2).
  void OnPlayerSelected(PlayerRow* row);
  void StorePageSettings();
  void OnAutoUpdateClicked(bool checked);
  // The tick's 500-ms step: page clock, expired marks, repaint.
  void Tick();

  // --- buttons
  void OnKick();
  void OnBanIp();
  void OnBanId();
  void OnChangeTeam();
  void OnSlap();
  void OnSlay();
  void OnBury();
  void OnVoteKick();
  // The selected row's cell text; empty unless the session is in state 2.
  std::string SelectedColumnText(int column) const;

  CPlayerTable& Table() { return m_table; }

  RconPlayersView* view = nullptr;
  bool refilling = false;
  // The row whose user information was asked for (null: none); its answer
  // goes to this row, whatever other rows share its WonID.
  PlayerRow* userInfoRow = nullptr;
  // The row the player-info text describes (null: none): the text never
  // names another player than the one selected.
  const PlayerRow* infoRow = nullptr;
  bool pageReady = false;
  int adminModPresent = 0;
  int clanModPresent = 0;
  int64_t pageClock = 0;         // wall-clock seconds, set every 500 ms
  std::string banMinutes = "0";  // "Ban for"
  int banAndKick = 1;            // "Ban and kick"
  std::string playerInfo;
  std::string intervalText = "4";  // "update every " seconds
  int autoUpdate = 0;              // "update every " checked

 private:
  void SendCommand(const std::string& command);
  // "Ban for" as a number; false (with a message) when it is none.
  bool BanMinutes(uint32_t* minutes);
  // The selected player's WonID for a command keyed by it; empty when none is
  // selected, and (after saying why) when the id is no player's own.
  std::string SelectedOwnWonId(const char* caption);

  // What the list shows of one present row.
  struct ShownRow {
    PlayerRow* row = nullptr;
    std::vector<std::string> cells;
    uint32_t flags = 0;
    int team = 0;
    int image = 0;
  };
  // The present rows in the list's fill order, as the list shows them now.
  std::vector<ShownRow> ShownRows() const;

  CPlayerTable& m_table;
  CRconSession& m_session;
  std::vector<ShownRow> m_shown;  // as of the last refill or update
  int64_t m_lastPeriodicMs = 0;
  int64_t m_lastTickMs = 0;
};
