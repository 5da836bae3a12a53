#include "core/CountryData.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>

#include "base/AsciiCase.h"
#include "base/ReadableFile.h"
#include "core/CountryTable.h"
#include "platform/DataFolder.h"
#include "platform/MappedFile.h"

namespace {
bool ParseU32(std::string_view s, uint32_t& out) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 10);
  return ec == std::errc() && end == s.data() + s.size();
}

// The country index of every pair of letters, worked out once: the data
// names a country on each of its several hundred thousand lines.
const std::array<int16_t, kCountryCodePairs>& DataCodeIndices() {
  static const auto table = [] {
    std::array<int16_t, kCountryCodePairs> t{};
    for (int a = 0; a < 26; ++a)
      for (int b = 0; b < 26; ++b) {
        const char pair[2] = {static_cast<char>('A' + a), static_cast<char>('A' + b)};
        t[a * 26 + b] = static_cast<int16_t>(CountryIndexForDataCode(std::string_view(pair, 2)));
      }
    return t;
  }();
  return table;
}

int IndexOfDataCode(std::string_view code) {
  const auto letter = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' : -1; };
  const int a = letter(AsciiUpper(code[0])), b = letter(AsciiUpper(code[1]));
  return a < 0 || b < 0 ? CountryIndexForDataCode(code) : DataCodeIndices()[a * 26 + b];
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The form every line of the set-up data has, "digits,digits,CC" and a line
// end, read straight from the text without the general path's searching and
// trimming. Returns the length of the line with its end, or 0 for anything
// else (the general path then reads it).
size_t ReadPlainLine(std::string_view text, uint32_t& low, uint32_t& high, std::string_view& code) {
  const char* p = text.data();
  const char* const end = p + text.size();
  auto number = [&](uint32_t& out) {
    const char* start = p;
    uint64_t v = 0;
    while (p < end && *p >= '0' && *p <= '9' && p - start < 11) v = v * 10 + uint64_t(*p++ - '0');
    if (p == start || p == end || *p != ',' || v > 0xFFFFFFFFu) return false;
    ++p;
    out = static_cast<uint32_t>(v);
    return true;
  };
  // Blanks around the code are the general path's to trim.
  if (!number(low) || !number(high) || end - p < 2 || p[0] <= ' ' || p[1] <= ' ') return 0;
  code = std::string_view(p, 2);
  p += 2;
  if (p == end) return text.size();
  return *p == '\n' ? size_t(p + 1 - text.data()) : 0;
}
}  // namespace

void ForEachCountryRecord(std::string_view text, const std::function<void(const IpCountryRecord&)>& add,
                          CountryDataStats* stats) {
  CountryDataStats local;
  CountryDataStats& st = stats ? *stats : local;
  st = {};
  while (!text.empty()) {
    uint32_t low = 0, high = 0;
    std::string_view code;
    if (const size_t length = ReadPlainLine(text, low, high, code)) {
      text.remove_prefix(length);
      ++st.lines;
    } else {
      const size_t eol = text.find('\n');
      const std::string_view line = Trim(text.substr(0, eol));
      text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
      if (line.empty() || line.front() == '#') continue;
      ++st.lines;
      const size_t c1 = line.find(',');
      const size_t c2 = c1 == std::string_view::npos ? c1 : line.find(',', c1 + 1);
      if (c2 == std::string_view::npos || !ParseU32(Trim(line.substr(0, c1)), low) ||
          !ParseU32(Trim(line.substr(c1 + 1, c2 - c1 - 1)), high)) {
        ++st.malformed;
        continue;
      }
      code = Trim(line.substr(c2 + 1));
    }
    if (high < low || high == 0 || code.size() != 2) {
      ++st.malformed;
      continue;
    }
    int index = IndexOfDataCode(code);
    if (index < 0) {
      ++st.noCountry;
      continue;
    }
    ++st.accepted;
    add(IpCountryRecord{low, high, static_cast<uint16_t>(index)});
  }
}

std::vector<IpCountryRecord> ParseCountryData(std::string_view text, CountryDataStats* stats) {
  std::vector<IpCountryRecord> out;
  // About 25 bytes a line in the real data.
  out.reserve(text.size() / 24);
  ForEachCountryRecord(text, [&out](const IpCountryRecord& r) { out.push_back(r); }, stats);
  out.shrink_to_fit();
  return out;
}

std::string CountryDataPath() { return ResourceFolder() + "/generated/ip-country.csv"; }

std::vector<IpCountryRecord> ReadCountryData() {
  MappedFile file;
  if (!file.Open(CountryDataPath())) return {};
  return ParseCountryData(file.Text());
}

std::string CountryTablePathFor(const std::string& dataPath) {
  const size_t dot = dataPath.rfind('.');
  const size_t slash = dataPath.rfind('/');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? dataPath.substr(0, dot) : dataPath) + ".bin";
}

std::optional<CountryDataSum> CountryDataChecksum(const std::string& path) {
  const int fd = OpenReadableFile(path);
  if (fd < 0) return std::nullopt;
  CountryDataSum sum;
  for (int j = 0; j < kCountrySumLanes; ++j) sum[j] = 2166136261u + uint32_t(j);
  constexpr size_t kGroup = kCountrySumLanes * sizeof(uint32_t);
  constexpr size_t kBuffer = size_t(1) << 16;
  const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(kBuffer);
  auto add = [&sum](const unsigned char* group) {
    uint32_t w[kCountrySumLanes];
    std::memcpy(w, group, kGroup);
    for (int j = 0; j < kCountrySumLanes; ++j) sum[j] = (sum[j] ^ w[j]) * 16777619u;
  };
  size_t held = 0;  // bytes of an unfinished group at the buffer's start
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.get() + held, kBuffer - held);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    held += size_t(n);
    const size_t whole = held - held % kGroup;
    for (size_t i = 0; i < whole; i += kGroup) add(buffer.get() + i);
    std::memmove(buffer.get(), buffer.get() + whole, held - whole);
    held -= whole;
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  if (held) {
    std::memset(buffer.get() + held, 0, kGroup - held);
    add(buffer.get());
  }
  return sum;
}

std::span<const CountryNode> MapCountryTable(const std::string& dataPath, MappedFile& file) {
  struct stat data {};
  if (::stat(dataPath.c_str(), &data) != 0 || !S_ISREG(data.st_mode)) return {};
  if (!file.Open(CountryTablePathFor(dataPath), nullptr, MappedFile::kOnDemand)) return {};
  const std::string_view bytes = file.Text();
  auto refuse = [&file] {
    file.Close();
    return std::span<const CountryNode>();
  };
  CountryTableHeader h;
  if (bytes.size() < sizeof h) return refuse();
  std::memcpy(&h, bytes.data(), sizeof h);
  if (std::memcmp(h.magic, kCountryTableMagic, sizeof h.magic) != 0 || h.version != kCountryTableVersion ||
      h.byteOrder != kCountryTableByteOrder || h.nodeSize != sizeof(CountryNode) || h.count == 0 ||
      h.count > uint32_t(INT32_MAX) || (bytes.size() - sizeof h) / sizeof(CountryNode) != h.count ||
      (bytes.size() - sizeof h) % sizeof(CountryNode) != 0)
    return refuse();
  // Made with other country indices than this program's.
  if (std::memcmp(h.codeIndex, DataCodeIndices().data(), sizeof h.codeIndex) != 0) return refuse();
  // Made from other text: a copy may carry the time along or not, so a
  // changed time is settled by the checksum.
  if (h.dataSize != uint64_t(data.st_size)) return refuse();
  if (h.dataTime != int64_t(data.st_mtim.tv_sec)) {
    const auto sum = CountryDataChecksum(dataPath);
    if (!sum || *sum != h.dataSum) return refuse();
  }
  // The mapping starts on a page boundary and the header's size is a
  // multiple of the nodes' alignment.
  return {reinterpret_cast<const CountryNode*>(bytes.data() + sizeof h), h.count};
}
