#pragma once
// The IP range data that set-up generates (scripts/setup.d): text lines
// "low,high,CC" with decimal host-order addresses and a two-letter code, as
// in Debian's tor-geoipdb. Lines starting with "#" are comments.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/IpCountryTree.h"

class MappedFile;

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

// The binary table that set-up writes next to the data (scripts/country-table)
// so that the start maps the tree's nodes instead of parsing text: this
// header, then `count` CountryNodes in address order, in this machine's byte
// order. The text stays the source: a table is used only while it belongs to
// the text as it is now (same size, and the same modification time or else
// the same checksum) and was made with this program's country indices.
constexpr int kCountryCodePairs = 26 * 26;  // "AA" .. "ZZ"
constexpr int kCountrySumLanes = 16;
using CountryDataSum = std::array<uint32_t, kCountrySumLanes>;
struct CountryTableHeader {
  char magic[8];       // kCountryTableMagic
  uint32_t version;    // kCountryTableVersion
  uint32_t byteOrder;  // kCountryTableByteOrder as the writer stored it
  uint32_t nodeSize;   // sizeof(CountryNode)
  uint32_t count;      // nodes after the header
  uint64_t dataSize;   // the text's size in bytes
  int64_t dataTime;    // the text's modification time, whole seconds
  CountryDataSum dataSum;
  int16_t codeIndex[kCountryCodePairs];  // the index each code got, -1 for none
};
static_assert(sizeof(CountryTableHeader) == 1456 && sizeof(CountryTableHeader) % alignof(CountryNode) == 0);
constexpr char kCountryTableMagic[8] = {'O', 'R', 'V', 'I', 'P', 'C', 'T', '\n'};
constexpr uint32_t kCountryTableVersion = 1;
constexpr uint32_t kCountryTableByteOrder = 0x01020304;

// "<folder>/ip-country.bin" for "<folder>/ip-country.csv".
std::string CountryTablePathFor(const std::string& dataPath);

// The checksum the table's header keeps of the text: the file's bytes as
// 32-bit words in this machine's order, zero-padded to whole groups of
// kCountrySumLanes words; word k goes into lane k % kCountrySumLanes as
// lane = (lane ^ word) * 16777619, lanes starting at 2166136261 + lane number.
// Nullopt when the file cannot be read.
std::optional<CountryDataSum> CountryDataChecksum(const std::string& path);

// Maps the table that belongs to the data at `dataPath` into `file` and
// returns its nodes; empty (nothing mapped) when there is none or it fails a
// check. The nodes' order and countries are not checked: the tree's look-ups
// stay safe over any content.
std::span<const CountryNode> MapCountryTable(const std::string& dataPath, MappedFile& file);
