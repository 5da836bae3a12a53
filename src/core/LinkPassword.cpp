#include "core/LinkPassword.h"

bool IsSafeLinkPassword(std::string_view password) {
  for (unsigned char c : password)
    if (c < 0x20 || c == 0x7F || c == '"') return false;
  return true;
}
