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
// - outside text loses CR, LF, NUL and 0x01;
// - its "|" becomes the broken bar 0xA6 (mIRC chains commands with "|");
// - when it starts the line with "/", 0x0F (plain) goes in front;
// - in a line beginning "//" (which mIRC evaluates) its "$" and "%" are
//   followed by two bold codes, so no identifier or variable can form.
#include <string>
#include <string_view>

#include "rcon/VisibleWidth.h"  // VisibleTextLength, PadToVisibleWidth

struct ServerRecord;

// A "<SPACE_EXTEND=n>" width is capped here.
inline constexpr int kMaxSpaceExtend = 512;

// Outside text ready to be placed into a text with tags (see above).
std::string IrcOutsideText(std::string_view text);
// The line as it leaves for the client (see above).
std::string FinishIrcLine(std::string_view line);
// Removes the bytes that only FinishIrcLine may see from a trusted text
// (a skin format, a user's template), so none of them counts as a marker.
std::string StripIrcMarkerBytes(std::string_view text);

// Tags to mIRC codes (or removed when `plain`), then the server tags from
// `server` (kept as they are without one), then the first width tag.
std::string ConvertMarkupToMirc(std::string_view text, bool plain, const ServerRecord* server = nullptr);
