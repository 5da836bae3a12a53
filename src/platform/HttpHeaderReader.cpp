#include "platform/HttpHeaderReader.h"

#include "base/AsciiCase.h"

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

void HttpHeaderReader::Line(std::string_view line) {
  if (line.substr(0, 5) == "HTTP/") {
    m_headers.clear();
    m_done = false;
    m_code = 0;
    const size_t space = line.find(' ');
    if (space != std::string_view::npos) {
      int code = 0;
      for (size_t i = space + 1; i < line.size() && i < space + 4 && line[i] >= '0' && line[i] <= '9'; ++i)
        code = code * 10 + (line[i] - '0');
      m_code = code;
    }
    return;
  }
  line = Trim(line);
  if (line.empty()) {
    // The end of one reply's headers: final unless the library goes on to another.
    const bool informational = m_code >= 100 && m_code < 200;
    bool redirect = false;
    if (m_code >= 300 && m_code < 400)
      for (const auto& h : m_headers) redirect = redirect || EqualsIgnoringAsciiCase(h.first, "Location");
    if (!informational && !redirect) m_done = true;
    return;
  }
  const size_t colon = line.find(':');
  if (colon != std::string_view::npos)
    m_headers.emplace_back(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
}

std::optional<std::string> HttpHeaderReader::Header(std::string_view name) const {
  if (!m_done) return std::nullopt;
  for (const auto& [key, value] : m_headers)
    if (EqualsIgnoringAsciiCase(key, name)) return value;
  return std::nullopt;
}
