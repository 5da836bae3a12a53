#pragma once
#include <string_view>

// A join password that came from outside (a server link, the buddy tracker)
// ends up in the game's command line and the list file: no quote, CR, LF or
// other control character may come with it.
bool IsSafeLinkPassword(std::string_view password);
