#pragma once
// What the five log lists show, without their widgets: which events each
// list takes under its filter boxes, the cell texts, row icons, colours and
// the order of two rows.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "rcon/LogEvent.h"
#include "rcon/PlayerTable.h"

class CWonIDDatabase;

// The five lists, in the order of the log page's tabs.
enum class LogListKind { All, Kills, Messages, Vars, Admin };
inline constexpr int kLogListCount = 5;
// The list's bit of LogList (LogListsForKind).
uint32_t LogListBit(LogListKind list);

// One filter check box of a list page.
struct LogFilterBox {
  const char* text;
  bool defaultOn;
};
// Box 0 is "All" on every page that has boxes; the Kills and Messages pages
// end with "None". Vars and Admin have none.
std::span<const LogFilterBox> LogFilterBoxes(LogListKind list);
inline constexpr int kLogMaxFilterBoxes = 8;

// The ticked boxes of one list page, by index into LogFilterBoxes.
struct LogListFilter {
  LogListKind list = LogListKind::All;
  bool box[kLogMaxFilterBoxes] = {};

  explicit LogListFilter(LogListKind kind = LogListKind::All);
  bool AllOn() const { return box[0]; }
  // Index of "None", -1 when the page has none.
  int NoneIndex() const;
  // The kind boxes: every box but "All" and "None".
  bool IsKindBox(int index) const;
  // "None": clears itself and the kind boxes; "All" stays as it is.
  void ApplyNone();
  // "All": clears "None".
  void ApplyAll();
};

// Whether the list shows the event: its kinds, the extra condition (Kills:
// both players; Messages: the first one) and, while "All" is off, the boxes.
bool LogListAccepts(const LogListFilter& filter, const LogEvent& event);

// "(T)", "(CT)", "(RED)" or "(BLUE)" in front of the name for the teams that
// have one; the plain name otherwise.
std::string PrefixTeamTag(std::string_view name, TeamCode team);
// The All list's message: the part after the first ": " of a "log L "/"L "
// line when it lies after position 20 and the first " - " lies between
// positions 11 and it, trimmed on the left; else (or when empty) the line.
std::string LogMessagePart(std::string_view line);
std::string LogCellText(LogListKind list, const LogEvent& event, int column);

// The row icon: the group icon of the first player's database entry (group
// icons start at image 2), else image 1.
int LogRowImage(const LogEvent& event, const CWonIDDatabase* database);

// Colours (0x00BBGGRR) of one cell; black on white unless the table says so.
void LogCellColors(LogListKind list, const LogEvent& event, int column, uint32_t* text, uint32_t* back);

// Two texts of digits only (an empty one counts) compare as numbers of any
// length; true with the result in *result.
bool CompareDigitTexts(std::string_view a, std::string_view b, int* result);
// Order of two rows under the list's sort column and direction.
int CompareLogEvents(const LogEvent& a, const LogEvent& b, LogListKind list, int column, bool ascending);
