#pragma once
// The program's version as it shows it (title, about box, "%ORV_VERSION").
inline constexpr const char* kVersionText = "V0.40";
