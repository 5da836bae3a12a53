#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Bounds-checked little-endian reads from one datagram. A read that would
// pass the end fails and leaves the position where it was.
class ByteReader {
 public:
  explicit ByteReader(std::string_view data, size_t pos = 0) : m_data(data), m_pos(pos) {}

  size_t Pos() const { return m_pos; }
  bool AtEnd() const { return Remaining() == 0; }
  size_t Remaining() const { return m_pos < m_data.size() ? m_data.size() - m_pos : 0; }
  bool Skip(size_t n) {
    if (Remaining() < n) return false;
    m_pos += n;
    return true;
  }
  // A NUL-terminated string; fails when no NUL follows inside the data.
  bool CString(std::string_view& out) {
    if (m_pos >= m_data.size()) return false;
    const size_t end = m_data.find('\0', m_pos);
    if (end == std::string_view::npos) return false;
    out = m_data.substr(m_pos, end - m_pos);
    m_pos = end + 1;
    return true;
  }
  // The same, copied out (a record's text field).
  bool CString(std::string& out) {
    std::string_view text;
    if (!CString(text)) return false;
    out.assign(text);
    return true;
  }
  // The next n bytes, without copying.
  bool Span(size_t n, std::string_view& out) {
    if (Remaining() < n) return false;
    out = m_data.substr(m_pos, n);
    m_pos += n;
    return true;
  }
  bool U8(uint8_t& v) {
    if (Remaining() < 1) return false;
    v = static_cast<uint8_t>(m_data[m_pos++]);
    return true;
  }
  bool U16(uint16_t& v) {
    uint8_t b[2];
    if (!Bytes(b, 2)) return false;
    v = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
  }
  bool U32(uint32_t& v) {
    uint8_t b[4];
    if (!Bytes(b, 4)) return false;
    v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
        (static_cast<uint32_t>(b[3]) << 24);
    return true;
  }
  bool I32(int32_t& v) {
    uint32_t u;
    if (!U32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
  }
  bool F32(float& v) {
    uint32_t u;
    if (!U32(u)) return false;
    std::memcpy(&v, &u, sizeof v);
    return true;
  }

 private:
  bool Bytes(uint8_t* out, size_t n) {
    if (Remaining() < n) return false;
    std::memcpy(out, m_data.data() + m_pos, n);
    m_pos += n;
    return true;
  }
  std::string_view m_data;
  size_t m_pos;
};
