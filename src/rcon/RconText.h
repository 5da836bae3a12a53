#pragma once
#include <string>
#include <string_view>

// Typed text on its way into an rcon command.

// True when the text can stand between the double quotes of a command: a
// quote or a line break would end the quoting (or the command) early.
bool FitsInQuotes(std::string_view text);
// The text without CR and LF: one typed line stays one command.
std::string WithoutLineBreaks(std::string_view text);
// The message shown when typed text cannot go inside quotes.
inline constexpr const char* kQuoteRefusedText = "The text must not contain double quotes or line breaks.";
