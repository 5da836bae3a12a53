#pragma once
#include <cstdint>

// The program's version as it shows it (title, about box, "%ORV_VERSION").
inline constexpr const char* kVersionText = "V0.40";
// The mark the window stores as "ORV_Version"; another stored mark makes a
// start the first of this version.
inline constexpr uint32_t kVersionMark = 0x01010103;
