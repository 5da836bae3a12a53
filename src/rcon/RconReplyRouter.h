#pragma once
#include <string>

// What a reply says about the session's challenge and password.
struct RconRefusal {
  bool challenge = false;     // "Bad challenge." (alone, or with "Bad rcon_password." and nothing else)
  bool password = false;      // begins "Bad rcon_password" and has no "Bad challenge." line
  bool passwordLine = false;  // some line is "Bad rcon_password."
  bool both = false;          // only the two refusal lines
};

// The reply text up to its first zero byte.
RconRefusal ClassifyRefusal(const std::string& text);
