#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Typed text on its way into an rcon command.

// A ban time typed or stored as text: blanks around, then 1 to 9 digits.
bool ReadMinutes(std::string_view text, uint32_t* minutes);
// True when the text can stand between the double quotes of a command: a
// quote or a line break would end the quoting (or the command) early.
bool FitsInQuotes(std::string_view text);
// The text without CR and LF: one typed line stays one command.
std::string WithoutLineBreaks(std::string_view text);
// The message shown when typed text cannot go inside quotes.
inline constexpr const char* kQuoteRefusedText = "The text must not contain double quotes or line breaks.";

// True when the text can go into a command: no quote, CR, LF or other
// control character.
bool IsCommandSafeText(std::string_view text);
// True when the text can follow a chat command unquoted: command-safe and no
// ";", at which a server splits its command line and runs the rest.
bool IsChatSafeText(std::string_view text);
// The message shown when a chat text is refused.
inline constexpr const char* kChatRefusedText =
    "A chat message must not contain \";\", double quotes or line breaks: the server would run the rest as a "
    "command. Nothing was sent.";
