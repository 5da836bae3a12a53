#pragma once
// Bot skins: text files "<name>.cfg" in a "Bots" folder, one format per log
// event kind ("key "format"" lines). The user's install folder is searched
// first, then the skins the program ships.
#include <array>
#include <map>
#include <string>
#include <string_view>

class CTextLineReader;

// One format per LogEventKind; empty: that kind is not relayed.
inline constexpr int kIrcFormatSlots = 100;
using IrcFormatTable = std::array<std::string, kIrcFormatSlots>;

// Slots of the bot's own lines.
inline constexpr int kIrcAnnounceFirst = 90;  // "Main_Connect1" .. "Main_Connect6": 90..95
inline constexpr int kIrcMessageFormat1 = 96;
inline constexpr int kIrcMessageFormat2 = 97;

struct BotSkinLoad {
  bool opened = false;
  int invalidLines = 0;
};

// Reads a skin into `formats`, overwriting only the slots it names (later
// lines win), then puts the built-in message formats in place where the
// skin's lack "<ARG(0)>".
BotSkinLoad LoadBotSkinFile(const std::string& path, IrcFormatTable& formats);
// The same from a reader (not opened: nothing is read), which it closes.
BotSkinLoad LoadBotSkin(CTextLineReader& skin, IrcFormatTable& formats);
// One content line: sets its slot and returns true, or false when invalid.
bool ApplyBotSkinLine(std::string_view line, IrcFormatTable& formats);
void ApplyBuiltInMessageFormats(IrcFormatTable& formats);

// Skin names (file name without ".cfg") and their paths: the install
// folder's "Bots" first, then the shipped one's; a name found in both is the
// install folder's.
std::map<std::string, std::string> ListBotSkins(const std::string& installFolder,
                                                const std::string& resourceFolder);
