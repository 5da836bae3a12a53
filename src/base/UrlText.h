#pragma once
#include <string>
#include <string_view>

// Reading addresses as text, without opening anything.

// The scheme of an address in lower case, "" when it has none: a letter,
// then letters, digits, '+', '-' or '.', then ':'.
std::string UrlScheme(std::string_view address);

// The local path of a "file:" address ("file:///p", "file://localhost/p",
// "file:/p"), percent escapes decoded; false for another host, a bad escape
// or an escaped zero byte.
bool FileUrlToPath(std::string_view url, std::string& path);

// The value of a hexadecimal digit (either case); -1 for any other character.
int HexValue(char c);
