#pragma once
// The player database file (".wdb"): little-endian, no padding.
//   "ORV wonID DB" (12 bytes), u32 version (written 3),
//   32 groups: u32 icon, [u32 name colour, u32 comment colour: version 3+], string name,
//   u32 count, then per entry: u32 key, u32 flags, u32 last edit, [u32 created: version 2+],
//   string names, string comment, u32 0, u32 0, string "", string "".
// Strings: length below 255 as one byte; below 65535 as 0xFF + u16; else
// 0xFF, u16 0xFFFF, u32; then the bytes without terminator.
#include <cstdint>
#include <string>
#include <string_view>

class ByteReader;

inline constexpr char kWonIDMagic[] = "ORV wonID DB";  // 12 bytes on disk, no terminator
inline constexpr size_t kWonIDMagicSize = 12;
inline constexpr uint32_t kWonIDFileVersion = 3;

void AppendU32(std::string& out, uint32_t value);
// Appends the length prefix and the text.
void WriteArchiveString(std::string& out, std::string_view text);
// Reads one string; false when the prefix or the text runs past the end (the
// reader's position is then unspecified and `out` may hold a part). The text
// ends at its first NUL; the bytes after it are skipped.
bool ReadArchiveString(ByteReader& in, std::string& out);
