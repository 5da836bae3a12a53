#include "core/Address.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "base/StringTests.h"
#include "platform/Resolver.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The standard decimal conversion (blanks, sign, digits), saturating instead
// of overflowing so an over-long number can never come back in range.
int64_t DecimalValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) value = std::min<int64_t>(value * 10 + (text[i] - '0'), 1LL << 40);
  return negative ? -value : value;
}

// Dotted address rules shared by ParseAddressPort and ParseServerAddress.
int ParseDotted(std::string_view text, uint32_t* ip, int* port, std::string* normalized, int defaultPort,
                int minFirstOctet) {
  for (char c : text)
    if (!IsDigit(c) && c != '.' && c != ':') return 0;
  if (text.find('.') == std::string_view::npos || text.size() <= 7) return 0;

  size_t starts[4] = {0, 0, 0, 0};
  size_t from = 0;
  for (int k = 1; k < 4; ++k) {
    size_t dot = text.find('.', from);
    if (dot == std::string_view::npos) return 0;  // that octet would read as 0 with no "0" written
    starts[k] = from = dot + 1;
  }
  uint8_t octets[4];
  for (int k = 0; k < 4; ++k) {
    std::string_view rest = text.substr(starts[k]);
    int64_t value = DecimalValue(rest);
    if (value == 0) {
      char next = rest.size() > 1 ? rest[1] : '\0';
      bool endOk = k < 3 ? next == '.' : (next == ':' || next == '\0');
      if (rest.empty() || rest[0] != '0' || !endOk) return 0;
    }
    if (value > 255) return 0;
    octets[k] = static_cast<uint8_t>(value);
  }
  if (octets[0] < minFirstOctet) return 0;

  int64_t portValue = defaultPort;
  size_t colon = text.find(':', starts[3]);
  if (colon != std::string_view::npos) portValue = DecimalValue(text.substr(colon + 1));
  if (portValue < 1 || portValue > 65535) return 0;

  uint32_t packed = PackAddress(octets);
  if (ip) *ip = packed;
  if (port) *port = static_cast<int>(portValue);
  if (normalized) *normalized = FormatPackedAddress(packed);
  return 1;
}

}  // namespace

uint32_t PackAddress(const uint8_t octets[4]) {
  return uint32_t(octets[0]) | uint32_t(octets[1]) << 8 | uint32_t(octets[2]) << 16 | uint32_t(octets[3]) << 24;
}

void UnpackAddress(uint32_t packed, uint8_t octets[4]) {
  for (int k = 0; k < 4; ++k) octets[k] = static_cast<uint8_t>(packed >> (8 * k));
}

std::string FormatPackedAddress(uint32_t packed) {
  uint8_t o[4];
  UnpackAddress(packed, o);
  // A saved list formats every address it loads: no printf here.
  char text[16];
  char* end = text;
  for (int i = 0; i < 4; ++i) {
    if (i) *end++ = '.';
    end = std::to_chars(end, text + sizeof text, o[i]).ptr;
  }
  return std::string(text, end);
}

int ParseAddressPort(const char* text, uint32_t* ip, int* port, std::string* normalized) {
  if (!text) return 0;
  return ParseDotted(text, ip, port, normalized, kDefaultGamePort, 0);
}

std::string NormalizeAddress(std::string_view text, size_t length, uint32_t* ip, int* port, PortMode mode) {
  text = text.substr(0, std::min(length, text.size()));
  std::string groups[4];
  int dots = 0;
  bool digitSeen = false, trailingBlank = false, hasPort = false;
  size_t i = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == ':') {
      hasPort = true;
      break;
    }
    if (c == '.') {
      if (groups[dots].empty() || groups[dots].size() > 3 || ++dots > 3) return "";
      digitSeen = trailingBlank = false;
      continue;
    }
    if (c == ' ') {
      if (!digitSeen)
        groups[dots] += '0';  // a leading blank stands for a zero
      else
        trailingBlank = true;  // blanks after the digits are padding
      continue;
    }
    if (!IsDigit(c) || trailingBlank) return "";
    groups[dots] += c;
    digitSeen = true;
  }
  if (dots != 3 || groups[3].empty() || groups[3].size() > 3) return "";

  int64_t portValue = 0;
  if (hasPort) {
    if (mode == PortMode::Forbidden) return "";
    std::string_view rest = text.substr(i + 1);
    size_t d = 0;
    while (d < rest.size() && IsDigit(rest[d])) ++d;
    for (size_t b = d; b < rest.size(); ++b)
      if (rest[b] != ' ') return "";
    portValue = DecimalValue(rest.substr(0, d));
    if (portValue < 1 || portValue > 65534) return "";
  } else if (mode == PortMode::Required) {
    return "";
  }

  uint8_t octets[4];
  for (int k = 0; k < 4; ++k) {
    int64_t value = DecimalValue(groups[k]);
    if (value > 255 || (k == 0 && value < 1)) return "";
    octets[k] = static_cast<uint8_t>(value);
  }
  uint32_t packed = PackAddress(octets);
  if (ip) *ip = packed;
  if (port) *port = static_cast<int>(portValue);
  return FormatPackedAddress(packed);
}

int ResolveHostPort(std::string_view text, int* port, uint8_t octets[4], int defaultPort, Resolver* resolver) {
  std::string_view host = text;
  int64_t portValue = defaultPort;
  size_t colon = text.find(':');
  if (colon != std::string_view::npos && colon >= 1) {
    std::string_view digits = text.substr(colon + 1);
    if (!IsAllDigits(digits)) return 0;
    portValue = DecimalValue(digits);
    host = text.substr(0, colon);
  }
  // A port out of range fails in the end anyway; checking it first saves a look-up.
  if (portValue < 1 || portValue > 65535) return 0;
  if (host.empty() || host.find('\0') != std::string_view::npos || !resolver) return 0;
  auto address = resolver->ResolveIPv4(std::string(host));
  if (!address) return 0;
  // The resolver gives network byte order: the first octet is the first byte in memory.
  uint8_t bytes[4];
  std::memcpy(bytes, &*address, 4);
  if (octets) std::memcpy(octets, bytes, 4);
  if (port) *port = static_cast<int>(portValue);
  return 1;
}

namespace {

// The entry as ParseServerAddress reads it: with `tidy`, trimmed and cut after
// the address (or the first word); then without blanks, at most 99 characters.
std::string TidyServerEntry(std::string text, bool tidy) {
  if (tidy) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(space) - first + 1);
    int dots = 0;
    size_t stop = 0;
    for (; stop < text.size() && stop < 99; ++stop) {
      char c = text[stop];
      if (c == '.') ++dots;
      if (!IsDigit(c) && c != ' ' && c != ':' && c != '.') break;
    }
    if (dots == 3) {
      text.resize(stop);  // "1.2.3.4:27016 Server name" keeps the address and the port
    } else if (size_t blank = text.find(' '); blank != std::string::npos) {
      text.resize(blank);
    }
  }
  std::erase(text, ' ');
  if (text.size() > 99) text.resize(99);
  return text;
}

}  // namespace

std::string DynamicHostText(const std::string& entered, int port) {
  std::string host = TidyServerEntry(entered, true);
  host.resize(std::min(host.size(), host.find(':')));
  return host.empty() ? std::string() : host + ":" + std::to_string(port);
}

bool IsServerAddress(uint32_t ip, int port) {
  const unsigned first = ip & 0xFF;  // the first octet lies in the lowest byte
  return first != 0 && first < 224 && port >= 1 && port <= 65535;
}

bool ParseServerAddress(std::string text, std::string* normalized, uint32_t* ip, int* port, bool* isHostName,
                        int defaultPort, bool tidy, Resolver* resolver) {
  if (isHostName) *isHostName = false;
  text = TidyServerEntry(std::move(text), tidy);

  uint32_t packed = 0;
  int portValue = 0;
  std::string dotted;
  if (!ParseDotted(text, &packed, &portValue, &dotted, defaultPort, 1)) {
    if (isHostName) *isHostName = true;
    uint8_t octets[4];
    if (!ResolveHostPort(text, &portValue, octets, defaultPort, resolver)) return false;
    packed = PackAddress(octets);
    dotted = FormatPackedAddress(packed);
  }
  if (!IsServerAddress(packed, portValue)) return false;
  if (normalized) *normalized = dotted;
  if (ip) *ip = packed;
  if (port) *port = portValue;
  return true;
}
