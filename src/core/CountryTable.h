#pragma once
// The built-in country tables: countries by index, their flag images, the
// filter panel's country tree and the regional groups used in that tree.
#include <cstdint>
#include <span>
#include <string_view>

constexpr int kCountryCount = 241;  // indices 0..240; 240 is "EU"
constexpr int kCountryEurope = 240;

struct CountryRow {
  const char* code;  // two letters; "" ends the table
  const char* name;
};
// kCountryCount rows and an empty terminator row.
extern const CountryRow CountryTable[kCountryCount + 1];

// Index of the country's image in the flag strip, or -1 (draw the code instead).
constexpr int kCountryFlagCount = 110;
extern const int32_t CountryFlagTable[kCountryCount];

// Rows of the filter panel's country tree. Markers: "a" starts sibling mode,
// "" goes up two levels, "b" goes up one level, "end" ends the table.
struct CountryTreeRow {
  const char* name;
  int32_t value;  // country index (>= 0), or one of the values below
};
constexpr int kCountryTreeRows = 116;
constexpr int32_t kCountryHeading = -1;
constexpr int32_t kCountryFirstGroup = -2;
constexpr int32_t kCountryLastGroup = -14;
constexpr int32_t kCountryUnknownRow = -100;
extern const CountryTreeRow CountryTreeTable[kCountryTreeRows];

// Groups -2..-14: lists of country indices, each ended by a negative value.
constexpr int kCountryGroupCount = 13;
constexpr int kCountryGroupMax = 50;
extern const int32_t CountryGroups[kCountryGroupCount][kCountryGroupMax];

inline bool IsCountryIndex(int index) { return index >= 0 && index < kCountryCount; }
inline bool IsCountryGroup(int value) { return value <= kCountryFirstGroup && value >= kCountryLastGroup; }

// The countries of group `value` (-2..-14); empty for any other value.
std::span<const int32_t> CountryGroupMembers(int value);

// Texts of a country index; "" for an index outside the table.
const char* CountryCode(int index);
const char* CountryName(int index);
// Flag image of a country index; -1 when it has none or the index is outside the table.
int CountryFlag(int index);

// Index of an exact table code (case-insensitive), or -1.
int CountryIndexOfCode(std::string_view code);
// Index for a code of the IP range data: table codes, plus newer codes mapped
// to the entry that covered them before (see the .cpp); -1 for "no country".
int CountryIndexForDataCode(std::string_view code);
