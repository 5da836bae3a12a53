#pragma once
// Keys typed by the user or read from other programs' files.
#include <cstdint>
#include <string_view>

// A WonID: all digits, 1 to 4294967295. Larger numbers are refused rather
// than wrapped, so they never land on another player's key.
bool ParseWonIDNumber(std::string_view text, uint32_t* key);
// The same digits rule with 0 let through, for a text that names an id to
// the server (where 0 is the id of every bot).
bool ParseWonIDDigits(std::string_view text, uint32_t* value);
// An IPv4 address as address normalisation accepts it (a port is allowed and
// ignored); the packed address, never 0.
bool ParseIpKey(std::string_view text, uint32_t* key);
