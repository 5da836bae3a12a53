#include "rcon/IrcBotSkin.h"

#include <strings.h>
#include <sys/stat.h>

#include <filesystem>

#include "base/TextLineReader.h"
#include "rcon/IrcMarkup.h"
#include "rcon/LogEvent.h"

namespace {

int SlotOfKey(std::string_view key) {
  for (const LogSkinKey& k : LogSkinKeys())
    if (std::string_view(k.key).size() == key.size() && strncasecmp(k.key, key.data(), key.size()) == 0)
      return k.kind;
  return -1;
}

void AddSkins(std::map<std::string, std::string>& skins, const std::string& folder) {
  if (folder.empty()) return;
  std::error_code ec;
  std::filesystem::directory_iterator it(std::filesystem::path(folder) / "Bots", ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() <= 4 || strcasecmp(name.c_str() + name.size() - 4, ".cfg") != 0) continue;
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;  // a folder named like a skin is no skin
    skins.emplace(name.substr(0, name.size() - 4), it->path().string());
  }
}

}  // namespace

bool ApplyBotSkinLine(std::string_view line, IrcFormatTable& formats) {
  size_t first = line.find('"');
  if (first == std::string_view::npos || first == 0) return false;
  size_t last = line.rfind('"');
  if (last == first) return false;
  std::string key;
  for (char c : line.substr(0, first))
    if (c != '\t') key += c;
  while (!key.empty() && key.back() == ' ') key.pop_back();
  int slot = SlotOfKey(key);
  if (slot < 0 || slot >= kIrcFormatSlots) return false;
  formats[slot] = StripIrcMarkerBytes(line.substr(first + 1, last - first - 1));
  return true;
}

void ApplyBuiltInMessageFormats(IrcFormatTable& formats) {
  if (formats[kIrcMessageFormat1].find("<ARG(0)>") == std::string::npos)
    formats[kIrcMessageFormat1] = "<SPACE_EXTEND=77><COLOR=0,2>   -----======[ <ARG(0)> ]======-----";
  if (formats[kIrcMessageFormat2].find("<ARG(0)>") == std::string::npos)
    formats[kIrcMessageFormat2] = "<SPACE_EXTEND=77><COLOR=0,3>   <ARG(0)>";
}

BotSkinLoad LoadBotSkinFile(const std::string& path, IrcFormatTable& formats) {
  CTextLineReader reader;
  reader.Open(path);
  return LoadBotSkin(reader, formats);
}

BotSkinLoad LoadBotSkin(CTextLineReader& skin, IrcFormatTable& formats) {
  BotSkinLoad result;
  if (!skin.IsOpen()) return result;
  result.opened = true;
  for (std::string line = skin.ReadLine(0); !line.empty(); line = skin.ReadLine(0))
    if (!ApplyBotSkinLine(line, formats)) ++result.invalidLines;
  skin.Close();
  ApplyBuiltInMessageFormats(formats);
  return result;
}

std::map<std::string, std::string> ListBotSkins(const std::string& installFolder,
                                                const std::string& resourceFolder) {
  std::map<std::string, std::string> skins;
  AddSkins(skins, installFolder);
  if (resourceFolder != installFolder) AddSkins(skins, resourceFolder);
  return skins;
}
