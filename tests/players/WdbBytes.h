#pragma once
// Player database files built byte by byte from the format description (not
// by the program's writer), for the reader and writer tests.
#include <cstdint>
#include <string>
#include <vector>

namespace wdb {

inline std::string U32(uint32_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
          static_cast<char>((v >> 24) & 0xFF)};
}

// Length prefix: one byte below 255; 0xFF + u16 below 65535; else 0xFF FF FF + u32.
inline std::string Str(const std::string& text) {
  const size_t n = text.size();
  std::string p;
  if (n < 255) {
    p = std::string(1, static_cast<char>(n));
  } else if (n < 65535) {
    p = {'\xFF', static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)};
  } else {
    p = std::string("\xFF\xFF\xFF", 3) + U32(static_cast<uint32_t>(n));
  }
  return p + text;
}

struct Group {
  uint32_t icon, nameColor, commentColor;
  std::string name;
};

struct Entry {
  uint32_t key, flags, lastEdit, created;
  std::string names, comment;
};

inline std::vector<Group> DefaultGroups() {
  std::vector<Group> g = {{0, 0x606060, 0x606060, "None"},        {5, 0xC00000, 0xC00000, "Friend"},
                          {11, 0xC00000, 0xC00000, "Clanmate"},   {20, 0, 0x0000C0, "Lamer"},
                          {2, 0, 0x0000C0, "Lamer light"},        {8, 0, 0x0000C0, "Lamer heavy"},
                          {0, 0x606060, 0x606060, "Auto Added"},  {6, 0xC00000, 0xC00000, "Blue"},
                          {3, 0, 0, "Brown"},                     {15, 0, 0, "Noob"},
                          {23, 0, 0x008000, "Good Player"},       {1, 0x0000C0, 0x0000C0, "Possible Cheater"},
                          {7, 0x0000C0, 0x0000C0, "Cheater"}};
  for (int i = 1; i <= 19; ++i) g.push_back({0, 0, 0, "Custom group " + std::to_string(i)});
  return g;
}

inline std::string GroupRecord(const Group& g, uint32_t version) {
  return U32(g.icon) + (version >= 3 ? U32(g.nameColor) + U32(g.commentColor) : "") + Str(g.name);
}

inline std::string EntryRecord(const Entry& e, uint32_t version) {
  return U32(e.key) + U32(e.flags) + U32(e.lastEdit) + (version >= 2 ? U32(e.created) : "") + Str(e.names) +
         Str(e.comment) + U32(0) + U32(0) + Str("") + Str("");
}

inline std::string File(uint32_t version, const std::vector<Group>& groups, const std::vector<Entry>& entries) {
  std::string f = "ORV wonID DB" + U32(version);
  for (const Group& g : groups) f += GroupRecord(g, version);
  f += U32(static_cast<uint32_t>(entries.size()));
  for (const Entry& e : entries) f += EntryRecord(e, version);
  return f;
}

}  // namespace wdb
