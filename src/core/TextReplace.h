#pragma once
#include <string>
#include <string_view>

// Replaces every occurrence of `what`, left to right; a replacement is never
// searched again. An empty `what` changes nothing.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with);
