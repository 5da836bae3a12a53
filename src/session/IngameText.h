#pragma once
// Small text helpers of the in-game control: the game's console lines and the
// files it shares with the game.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A value that goes into a console line: '"' becomes '\'', ';' becomes ','
// and control characters become blanks, so a player's name can neither end
// the quoted text nor start a command of its own.
std::string ConsoleSafeText(std::string_view value);

// The file's lines as a reader with a buffer of `maxLine` characters sees
// them: a longer line comes in pieces. Each piece keeps its line feed.
std::vector<std::string> SplitLinesLimited(std::string_view text, size_t maxLine = 1023);

// Without blanks, tabs, CR and LF at the end (and at both ends).
std::string_view TrimRightBlanks(std::string_view text);
std::string_view TrimBothBlanks(std::string_view text);

// The standard decimal conversion: leading blanks, an optional sign, digits
// (a minus wraps round, as the C library does).
uint32_t ToUnsigned(std::string_view text);
