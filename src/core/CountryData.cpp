#include "core/CountryData.h"

#include <charconv>

#include "core/CountryTable.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"

namespace {
bool ParseU32(std::string_view s, uint32_t& out) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 10);
  return ec == std::errc() && end == s.data() + s.size();
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}
}  // namespace

std::vector<IpCountryRecord> ParseCountryData(std::string_view text, CountryDataStats* stats) {
  CountryDataStats local;
  CountryDataStats& st = stats ? *stats : local;
  st = {};
  std::vector<IpCountryRecord> out;
  // About 25 bytes a line in the real data.
  out.reserve(text.size() / 24);
  while (!text.empty()) {
    size_t eol = text.find('\n');
    std::string_view line = Trim(text.substr(0, eol));
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    if (line.empty() || line.front() == '#') continue;
    ++st.lines;
    size_t c1 = line.find(',');
    size_t c2 = c1 == std::string_view::npos ? c1 : line.find(',', c1 + 1);
    uint32_t low = 0, high = 0;
    if (c2 == std::string_view::npos || !ParseU32(Trim(line.substr(0, c1)), low) ||
        !ParseU32(Trim(line.substr(c1 + 1, c2 - c1 - 1)), high) || high < low || high == 0) {
      ++st.malformed;
      continue;
    }
    std::string_view code = Trim(line.substr(c2 + 1));
    if (code.size() != 2) {
      ++st.malformed;
      continue;
    }
    int index = CountryIndexForDataCode(code);
    if (index < 0) {
      ++st.noCountry;
      continue;
    }
    out.push_back({low, high, static_cast<uint16_t>(index)});
  }
  st.accepted = out.size();
  out.shrink_to_fit();
  return out;
}

std::string CountryDataPath() { return ResourceFolder() + "/generated/ip-country.csv"; }

const std::vector<IpCountryRecord>& IpCountryTable() {
  static const std::vector<IpCountryRecord> table = [] {
    std::string text;
    if (!ReadWholeFile(CountryDataPath(), text)) return std::vector<IpCountryRecord>{};
    return ParseCountryData(text);
  }();
  return table;
}
