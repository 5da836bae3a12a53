#pragma once
// The program's formatting tags (<RED>, <BOLD>, <COLOR=f,b>, <SPACE_EXTEND=n>,
// the server tags <MAIN_...>) turned into mIRC control codes, and the rule
// that keeps outside text out of tags and IRC commands.
//
// Outside text (anything from the game server, its log, the server list or
// files) is placed into a text only through IrcOutsideText. Until the line is
// finished it carries a few of its characters as marker bytes, one byte for
// one character, so widths stay right and no tag search can match inside it.
// FinishIrcLine, run once on every line that leaves for an IRC client, turns
// the markers back and makes sure outside text cannot start, end or chain an
// IRC command:
// - outside text loses CR, LF, NUL, 0x01 and the marker bytes (0x11-0x15);
// - its "|" becomes the broken bar 0xA6 (mIRC chains commands with "|");
// - when it starts the line with "/", 0x0F (plain) goes in front;
// - in a line beginning "//" (which mIRC evaluates) its "$" and "%" are
//   followed by two bold codes, so no identifier or variable can form; or,
//   for lines that set the program's mIRC script variables, its "|", "$"
//   and "%" go in as "§124§", "§d" and "§p", which the line after each
//   variable turns back inside it (session/IrcScript.cpp).
#include <string>
#include <string_view>

#include "rcon/VisibleWidth.h"  // VisibleTextLength, PadToVisibleWidth

struct ServerRecord;

// The codes of outside "|", "$" and "%" in lines that set the program's mIRC
// script variables, and of "§" itself in their values. Only "§124§" ends in
// a "§": no code can be read across the end of another.
inline constexpr const char* kIrcCodeBar = "\xA7" "124\xA7";
inline constexpr const char* kIrcCodeDollar = "\xA7" "d";
inline constexpr const char* kIrcCodePercent = "\xA7" "p";
inline constexpr const char* kIrcCodeSection = "\xA7" "s";

// A "<SPACE_EXTEND=n>" width is capped here.
inline constexpr int kMaxSpaceExtend = 512;

// Outside text ready to be placed into a text with tags (see above).
std::string IrcOutsideText(std::string_view text);
// How outside "$", "%" and "|" go into a line beginning "//".
enum class EvaluatedLines { SplitByBold, AsCodes };
// The line as it leaves for the client (see above).
std::string FinishIrcLine(std::string_view line, EvaluatedLines style = EvaluatedLines::SplitByBold);
// Removes the marker bytes from a trusted text (a user's template), so none
// of them counts as an outside character; line breaks stay.
std::string StripIrcMarkers(std::string_view text);
// The same for a trusted one-line text (a skin format): it also loses
// what outside text loses.
std::string StripIrcMarkerBytes(std::string_view text);

// Tags to mIRC codes (or removed when `plain`), then the server tags from
// `server` (kept as they are without one), then the first width tag.
std::string ConvertMarkupToMirc(std::string_view text, bool plain, const ServerRecord* server = nullptr);
