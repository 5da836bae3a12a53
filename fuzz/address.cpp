// Address texts from files, replies and the user through every parser.
#include <cstdint>
#include <string>

#include "core/Address.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  uint32_t ip = 0;
  int port = 0;
  std::string normalized;
  ParseAddressPort(text.c_str(), &ip, &port, &normalized);
  for (PortMode mode : {PortMode::Optional, PortMode::Required, PortMode::Forbidden}) {
    NormalizeAddress(text, text.size(), &ip, &port, mode);
    NormalizeAddress(text, size / 2, nullptr, nullptr, mode);
  }
  bool host = false;
  ParseServerAddress(text, &normalized, &ip, &port, &host, kDefaultGamePort, true, nullptr);
  ParseServerAddress(text, nullptr, nullptr, nullptr, nullptr, 0, false, nullptr);
  return 0;
}
