#pragma once
// Leagues: named sets of server variable settings that a competition requires
// for one game directory, one file per league in the install folder's
// "leagues" folder. The rules list shows each league's values in extra
// columns next to the server's; the rules menu can send them over rcon.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AtomicFile.h"

class CTextLineReader;
struct ModTable;

// One required setting. Type 1: the flag was "TRUE" or "1"; 2 otherwise.
struct LeagueSetting {
  std::string variable;
  std::string value;
  int32_t type = 2;
};

// The rules list's columns as the league set uses them (the main window's
// list; tests fake it). Columns 0 and 1 are the rule and its value.
class LeagueColumnList {
 public:
  virtual ~LeagueColumnList() = default;
  virtual int ColumnCount() const = 0;
  virtual int ColumnWidth(int column) const = 0;
  // Heading and width of an existing column.
  virtual void SetColumn(int column, const std::string& heading, int width) = 0;
  // A new left-aligned column at `column`.
  virtual void InsertColumn(int column, const std::string& heading, int width) = 0;
  virtual void DeleteColumn(int column) = 0;
};

// Where league commands go: one complete rcon command text, sent as it stands
// (no line end). The rcon session implements it; tests record the texts.
class RconTextSender {
 public:
  virtual ~RconTextSender() = default;
  virtual bool SendRconText(const std::string& text) = 0;
};

// One league item of a rules-menu pop-up.
struct LeagueMenuItem {
  int id = 0;
  std::string text;
  bool checked = false;
};
// What InsertMenuItems asks of the menu: the items at the top in this order,
// then the placeholder item deleted. `done` is false when nothing is to be
// changed (no game directory).
struct LeagueMenuItems {
  std::vector<LeagueMenuItem> items;
  int placeholderId = 0;
  bool done = false;
};

// What ApplyLeague did: the texts that went out, and the settings it refused
// to send because their variable or value could change the command.
struct LeagueSendResult {
  int sent = 0;
  std::vector<std::string> skipped;  // variable names
};

class CLeagueSet {
 public:
  static constexpr int kSlots = 30;
  static constexpr int kMaxLoaded = 29;
  static constexpr int kDefaultWidth = 50;
  // Command ids of the rules menu's three league pop-ups.
  static constexpr int kSendOneFirstId = 33205;
  static constexpr int kSendAllFirstId = 33235;
  static constexpr int kToggleFirstId = 33265;

  CLeagueSet();
  virtual ~CLeagueSet();
  CLeagueSet(const CLeagueSet&) = delete;
  CLeagueSet& operator=(const CLeagueSet&) = delete;

  // Reads every league file of `folder` (names compared without case, taken
  // in name order without case, so a league keeps its index from run to run)
  // whose game directory `mods` knows, then the widths and visibility bits
  // from the settings. False when the folder holds no "*.cfg" file.
  bool Load(const std::string& folder, const ModTable& mods);
  // One league from its open file, as Load takes each file: its settings,
  // then its width from the settings. False when the file is not open or
  // kMaxLoaded leagues are in (the visibility bits are Load's).
  bool AddLeague(const std::string& league, const std::string& gameDir, CTextLineReader& file);
  // Widths and visibility bits into the settings file ("%u"), one write.
  SaveResult Save() const;

  LeagueMenuItems InsertMenuItems(const std::string& gameDir, int firstId, int placeholderId, bool check) const;
  // Sends the league's settings in file order (all of them for an empty
  // variable, else the one named exactly) as
  //   rcon <challenge> "<password>" <variable> "<value>"
  // A setting whose variable is not letters, digits, "_", "." and "-", or
  // whose value holds a quote or a control character, is not sent but listed.
  LeagueSendResult ApplyLeague(RconTextSender* sender, const std::string& challenge, const std::string& password,
                               int league, const std::string& variable) const;
  // The message that tells the user which settings were not sent ("" when none).
  static std::string SkippedMessage(const LeagueSendResult& result);

  void ToggleVisibility(const std::string& gameDir, int league);
  int IsVisible(const std::string& gameDir, int league) const;

  void ShowColumns(LeagueColumnList& list, const std::string& gameDir);
  void StoreColumnWidths(const LeagueColumnList& list);
  // The value of `variable` in the league shown in league column `column`
  // (rules-list column - 2) and its type; "" when none.
  std::string GetColumnSetting(const std::string& variable, int column, int32_t* type = nullptr) const;

  static std::string EscapeKey(std::string text);
  static std::string WidthKey(const std::string& league, const std::string& gameDir);
  static std::string VisibleKey(const std::string& gameDir) { return "LeaguesVisible_" + gameDir; }
  // League name and game directory of a file name ("CAL Open.cstrike.cfg");
  // false when it has no "." before the ".cfg" ending.
  static bool SplitFileName(std::string_view fileName, std::string& league, std::string& gameDir);
  // One line of a league file (comments already cut); nothing when it does not fit.
  static std::optional<LeagueSetting> ParseLine(std::string_view line);

  int Count() const { return m_count; }
  const std::string& Name(int league) const { return m_names[league]; }
  const std::string& GameDir(int league) const { return m_gameDirs[league]; }
  int Width(int league) const { return m_widths[league]; }
  const std::vector<LeagueSetting>& Settings(int league) const { return m_settings[league]; }
  const std::string& CurrentGameDir() const { return m_currentDir; }
  void SetCurrentGameDir(std::string dir) { m_currentDir = std::move(dir); }
  // League shown in league column `column`, -1 for none.
  int ColumnLeague(int column) const { return column >= 0 && column < kSlots ? m_columnMap[column] : -1; }
  // Visibility slots in registration order: directory and bits.
  int SlotCount() const;
  const std::string& SlotDir(int slot) const { return m_slots[slot].dir; }
  uint32_t SlotBits(int slot) const { return m_slots[slot].bits; }

 private:
  struct Slot {
    std::string dir;
    uint32_t bits = 0;
  };
  int FindSlot(std::string_view dir) const;
  void AddGamedir(const std::string& dir);
  // Leagues of the directory that are switched on for it, in league order.
  std::vector<int> ShownLeagues(const std::string& dir) const;

  std::string m_currentDir;
  int m_count = 0;
  std::string m_names[kSlots];
  int m_widths[kSlots];
  std::string m_gameDirs[kSlots];
  int m_columnMap[kSlots];
  Slot m_slots[kSlots];
  std::vector<LeagueSetting> m_settings[kSlots];
};
