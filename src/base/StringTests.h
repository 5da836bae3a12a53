#pragma once
#include <string_view>

// Two small text tests used throughout the program. Both return 1 or 0 as
// ints because callers combine them with other int-valued checks.

// 1 when every character is a decimal digit '0'..'9', also for the empty text.
int IsAllDigits(std::string_view text);

// 0 when `text` begins with `prefix` (exact, case-sensitive), else 1.
int PrefixDiffers(std::string_view text, std::string_view prefix);
