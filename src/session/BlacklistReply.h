#pragma once
// The online cheater lookup's reply turned into game console lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kBlacklistReplyFile = "orv_blacklist_querry.tmp";
inline constexpr const char* kBlacklistFailed = "echo [ORV] Online cheater lookup failed!";
// A longer reply is not read (and not downloaded).
inline constexpr size_t kBlacklistReplyMaxBytes = 16u << 20;

// The console text for the reply file at `path` about the players `names`
// with their WonIDs `ids` (same order). `publicReply`: the lines are said to
// everybody through `sayCommand` ("HL_ingame_say") instead of echoed. Every
// inserted value is made console-safe.
std::string FormatBlacklistReply(const std::string& path, const std::vector<std::string>& names,
                                 const std::vector<uint32_t>& ids, bool publicReply, const std::string& sayCommand);
// The same for the reply's text itself.
std::string FormatBlacklistText(const std::string& text, const std::vector<std::string>& names,
                                const std::vector<uint32_t>& ids, bool publicReply, const std::string& sayCommand);
