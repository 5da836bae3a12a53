#pragma once
// The header lines of an HTTP reply as the library hands them over, one at a
// time with their line end. Every reply on the way (redirects, 1xx) starts
// with its status line and its headers replace the ones before, so only the
// final reply's remain.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class HttpHeaderReader {
 public:
  void Line(std::string_view line);
  // The body began or the transfer ended: whatever headers came are final.
  void SetDone() { m_done = true; }
  bool Done() const { return m_done; }
  // The status line's code (0 while unknown or when it has none).
  int Code() const { return m_code; }
  // A header of the final reply, found without case; nothing before Done().
  std::optional<std::string> Header(std::string_view name) const;
  size_t Count() const { return m_headers.size(); }

 private:
  bool m_done = false;
  int m_code = 0;
  std::vector<std::pair<std::string, std::string>> m_headers;
};
