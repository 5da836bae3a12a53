#pragma once
// Widths of texts that carry formatting tags ("<RED>", "<COLOR=4>", ...):
// tags take no room on the screen, so columns are measured without them.
#include <string>
#include <string_view>

// Characters that remain after the colour and style tags are taken out.
// The short tags "<B>", "<P>", "<U>", "<R>" and control codes count.
int VisibleTextLength(std::string_view text);

// The text made `width` visible characters wide: padded with blanks when
// shorter; when longer, its first `width` raw characters (tags counted, so a
// tag may be cut); "" for a width of 0 or less.
std::string PadToVisibleWidth(std::string_view text, int width);
