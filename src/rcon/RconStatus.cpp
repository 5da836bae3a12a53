#include "rcon/RconStatus.h"

#include <cctype>

namespace {
// "N users" with any number of digits; -1 for other lines.
int UsersLineCount(std::string_view line) {
  size_t digits = 0;
  while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
  if (digits == 0 || line.substr(digits, 6) != " users") return -1;
  long n = 0;
  for (size_t i = 0; i < digits && n < 100000; ++i) n = n * 10 + (line[i] - '0');
  return static_cast<int>(n);
}

int FieldCount(std::string_view text) {
  return (GetReplyValue(text, "hostname", ':').empty() ? 0 : 1) + (GetReplyValue(text, "version", ':').empty() ? 0 : 1);
}
}  // namespace

std::string_view TrimStatusLine(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool IsStatusHeaderLine(std::string_view line) {
  return line.find("name") != std::string_view::npos &&
         (line.find("wonid") != std::string_view::npos || line.find("uniqueid") != std::string_view::npos) &&
         line.find("frag") != std::string_view::npos && line.find("time") != std::string_view::npos;
}

std::string GetReplyValue(std::string_view text, std::string_view key, char separator) {
  const size_t at = text.find(key);
  if (at == std::string_view::npos || key.empty()) return {};
  const size_t after = at + key.size();
  const size_t nl = text.find('\n', after);
  const size_t sep = text.find(separator, after);
  if (nl == std::string_view::npos || sep == std::string_view::npos || sep > nl) return {};
  std::string_view value = text.substr(sep + 1, nl - sep - 1);
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  return std::string(value);
}

bool IsStatusReply(std::string_view text, int* fields) {
  if (fields) *fields = FieldCount(text);
  return StatusUserCount(text) >= 0;
}

int StatusUserCount(std::string_view text) {
  int count = -1;
  ForEachStatusLine(text, [&](std::string_view line) {
    count = UsersLineCount(line);
    return count < 0;
  });
  return count;
}

bool HasStatusHeader(std::string_view text) {
  bool found = false;
  ForEachStatusLine(text, [&](std::string_view line) {
    found = IsStatusHeaderLine(line);
    return !found;
  });
  return found;
}

int StatusPlayerLines(std::string_view text) {
  bool header = false;
  int players = 0;
  ForEachStatusLine(text, [&](std::string_view line) {
    if (!header) {
      header = IsStatusHeaderLine(line);
    } else if (line.size() > 2 && line.find(" \"", 1) != std::string_view::npos) {
      ++players;
    }
    return true;
  });
  return players;
}

void CRconStatusCollector::Clear() {
  m_parts.clear();
  m_opening = m_closing = -1;
}

bool CRconStatusCollector::Add(const std::string& part) {
  int fields = 0;
  const bool closing = IsStatusReply(part, &fields);
  // One reply has one opening and one closing part: a second one starts over.
  if ((fields == 2 && m_opening >= 0) || (closing && m_closing >= 0)) Clear();
  m_parts.push_back(part);
  const int index = static_cast<int>(m_parts.size()) - 1;
  if (fields == 2 && m_opening < 0) m_opening = index;
  if (closing && m_closing < 0) m_closing = index;
  return Complete();
}

std::string CRconStatusCollector::Text() const {
  std::string t;
  if (m_opening >= 0) t += m_parts[m_opening];
  for (int i = 0; i < static_cast<int>(m_parts.size()); ++i)
    if (i != m_opening && i != m_closing) t += m_parts[i];
  if (m_closing >= 0 && m_closing != m_opening) t += m_parts[m_closing];
  return t;
}

bool CRconStatusCollector::Complete() const {
  if (m_opening < 0 || m_closing < 0) return false;
  const std::string t = Text();
  return StatusPlayerLines(t) >= StatusUserCount(t);
}
