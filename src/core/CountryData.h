#pragma once
// The IP range data that set-up generates (scripts/setup.d): text lines
// "low,high,CC" with decimal host-order addresses and a two-letter code, as
// in Debian's tor-geoipdb. Lines starting with "#" are comments.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/IpCountryTree.h"

struct CountryDataStats {
  size_t lines = 0;      // non-comment lines seen
  size_t accepted = 0;   // records produced
  size_t noCountry = 0;  // well-formed lines whose code maps to no country
  size_t malformed = 0;  // lines dropped as malformed (bad numbers, high < low, address 0 ranges...)
};

// Parses the data; hands on each well-formed line whose code maps to a
// country index (low <= high, high > 0), in file order; overlaps are left for
// the tree to refuse.
void ForEachCountryRecord(std::string_view text, const std::function<void(const IpCountryRecord&)>& add,
                          CountryDataStats* stats = nullptr);
// The same records in a vector.
std::vector<IpCountryRecord> ParseCountryData(std::string_view text, CountryDataStats* stats = nullptr);

// Where the program looks for the generated data: <resources>/generated/ip-country.csv.
std::string CountryDataPath();

// The records of the set-up data at CountryDataPath(), read afresh at each
// call; empty (no country data) when the file is missing or unreadable.
std::vector<IpCountryRecord> ReadCountryData();
