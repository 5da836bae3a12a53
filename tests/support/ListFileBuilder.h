#pragma once
// Writes server-list file bytes by hand, from the format's layout, for the
// tests that feed list files to the probe.
#include <cstdint>
#include <string>

struct ListFileBuilder {
  std::string bytes;
  ListFileBuilder& U8(uint8_t v) {
    bytes.push_back(static_cast<char>(v));
    return *this;
  }
  ListFileBuilder& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  ListFileBuilder& Str(const std::string& s) {
    U8(static_cast<uint8_t>(s.size()));
    bytes += s;
    return *this;
  }
  // A version-4 record for 127.0.0.<last>:port.
  ListFileBuilder& Record4(uint8_t last, uint32_t port, const std::string& name, const std::string& rcon) {
    bytes += std::string("\x7F\x00\x00", 3);
    U8(last).U32(port);
    U32(20).U8('l').U8('d').U32(0).U32(1).U32(0).U8(1);
    Str(name).Str("joinpw").Str(rcon);
    Str("").U32(0).U32(0x80);
    return Str("amkey").Str("ampw").Str("cmkey").Str("cmpw");
  }
  // A version-6 record for 127.0.0.<last>:port with only a name, an rcon
  // password and the given favourite mark and flags.
  ListFileBuilder& Record6(uint8_t last, uint32_t port, uint32_t favorite, uint32_t flags, const std::string& name,
                           const std::string& rcon) {
    bytes += std::string("\x7F\x00\x00", 3);
    U8(last).U32(port);
    U32(20).U8('l').U8('d').U32(0).U32(favorite).U32(0).U8(0);
    Str(name).Str("").Str(rcon);
    Str("").U32(0).U32(flags);
    Str("").Str("").Str("").Str("");
    return Str("").Str("").Str("");
  }
};
