#include "core/ServerListImport.h"

#include <cstdio>

#include "core/Address.h"
#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsHelpers.h"
#include "platform/AtomicFile.h"
#include "platform/FileChooser.h"

namespace ServerListImport {

namespace {

constexpr size_t kSslfLineBuffer = 512;
constexpr size_t kFavoritesLineBuffer = 120;
constexpr size_t kMaxImportFile = 64u << 20;

constexpr const char* kSslfCaption = "Import SSLF";
constexpr const char* kFavoritesCaption = "Import favorites from Half Life";

std::string_view Trim(std::string_view s, std::string_view blanks = " \t\r\n") {
  const size_t first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Escapes of the format that carry nothing for us: \\, \00-\98, \", \n, \r, \t.
std::string DropEscapes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char n = s[i + 1];
      if (n == '\\' || n == '"' || n == 'n' || n == 'r' || n == 't') {
        ++i;
        continue;
      }
      if (i + 2 < s.size() && IsDigit(n) && IsDigit(s[i + 2]) && !(n == '9' && s[i + 2] == '9')) {
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

ImportResult Failure(std::string message, std::string caption, PromptIcon icon) {
  ImportResult r;
  r.message = std::move(message);
  r.caption = std::move(caption);
  r.icon = icon;
  return r;
}

// The text between the opening `"key" "` and the next double quote, when the
// line begins with that key.
bool QuotedValue(std::string_view line, std::string_view key, std::string_view& value) {
  if (!line.starts_with(key)) return false;
  std::string_view rest = line.substr(key.size());
  value = rest.substr(0, rest.find('"'));
  return true;
}

// A favourites block's port: 1-65535, or the game's signed 16-bit form of
// the upper half (-32768 to -1). Anything else: 0 (no port).
int32_t FavoritesPort(std::string_view text) {
  const int v = settings::DecimalValue(text);
  if (v >= 1 && v <= 65535) return v;
  if (v >= -32768 && v <= -1) return v + 65536;
  return 0;
}

// The game writes bare dotted addresses; a short one such as 1.2.3.4 is
// still a valid server, so the length rule of typed entries does not apply.
bool FavoritesAddress(std::string_view text, std::string& normalized, uint32_t& ip) {
  std::string candidate(text);
  if (candidate.find(':') == std::string::npos) candidate += ":27015";
  int port = 0;
  return ParseAddressPort(candidate.c_str(), &ip, &port, &normalized) == 1;
}

// Name, map, game and folder texts go between quotes of a line of their own:
// nothing in them may end the quote or the line.
std::string FavoritesText(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

}  // namespace

std::vector<std::string> ReadTextLines(std::string_view bytes, size_t bufferSize) {
  std::vector<std::string> lines;
  if (bufferSize < 2) return lines;
  const size_t maxChars = bufferSize - 1;
  std::string line;
  bool lineHasNul = false;
  auto finish = [&] {
    lines.push_back(line);
    line.clear();
    lineHasNul = false;
  };
  size_t taken = 0;  // characters the current line used of its buffer
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;  // text mode
    if (c == '\0') lineHasNul = true;
    if (!lineHasNul) line += c;
    ++taken;
    if (c == '\n' || taken == maxChars) {
      finish();
      taken = 0;
    }
  }
  if (taken > 0) finish();
  return lines;
}

std::vector<std::string> SslfFields(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  s = DropEscapes(s);

  // One blank for each run, then every blank outside quotes separates fields.
  std::vector<std::string> pieces;
  std::string piece;
  bool inQuotes = false;
  char previous = 0;
  for (char c : s) {
    if (c == ' ' && previous == ' ') continue;
    previous = c;
    if (c == '"') inQuotes = !inQuotes;
    if (c == ' ' && !inQuotes) {
      pieces.push_back(std::move(piece));
      piece.clear();
      continue;
    }
    piece += c;
  }
  pieces.push_back(std::move(piece));

  std::vector<std::string> fields;
  for (const std::string& p : pieces) {
    std::string unquoted;
    for (char c : p)
      if (c != '"') unquoted += c;
    std::string value(Trim(unquoted));
    // A quoted field is a field even when it holds nothing ("" or " "): a
    // line without a join password still has its name in the fourth place.
    if (!value.empty() || p.find('"') != std::string::npos) fields.push_back(std::move(value));
  }
  return fields;
}

ImportResult ParseSslf(std::string_view bytes) {
  std::vector<std::string> lines = ReadTextLines(bytes, kSslfLineBuffer);
  if (lines.empty() || !Trim(lines[0]).starts_with(kSslfHeader))
    return Failure("Invalid File! Doesn't seems to be a sslf file!", "Import Error", PromptIcon::None);

  ImportResult result;
  result.fileRead = true;
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string_view line = Trim(lines[i]);
    if (!line.starts_with("Server=")) continue;
    std::vector<std::string> fields = SslfFields(line.substr(7));
    if (fields.size() < 4) continue;
    ImportedServer s;
    int port = 0;
    s.addressText = NormalizeAddress(fields[1], fields[1].size(), &s.ip, &port, PortMode::Optional);
    s.port = port ? port : kDefaultGamePort;
    if (s.addressText.empty() || !IsServerAddress(s.ip, s.port)) continue;
    s.joinPassword = fields[2];
    s.hostName = fields[3];
    s.hasTexts = true;
    result.servers.push_back(std::move(s));
  }
  return result;
}

ImportResult ParseFavorites(std::string_view bytes) {
  ImportResult result;
  result.fileRead = true;

  bool inBlock = false;
  bool haveAddress = false, haveFavorite = false;
  int32_t port = 0;
  int favorite = 0;
  ImportedServer current;
  auto clearBlock = [&] {
    inBlock = haveAddress = haveFavorite = false;
    port = favorite = 0;
    current = ImportedServer{};
  };

  for (std::string& raw : ReadTextLines(bytes, kFavoritesLineBuffer)) {
    std::string cleaned;
    for (char c : raw)
      if (c != '\t' && c != '\n' && c != '\r') cleaned += c;
    std::string_view line = Trim(cleaned, " ");
    std::string_view value;
    if (line == "server") {
      clearBlock();
      inBlock = true;
    } else if (line == "}") {
      // A block counts by what it holds, however often a line repeated.
      if (inBlock && haveAddress && port != 0 && haveFavorite) {
        ++result.blocks;
        if (favorite != 0 && IsServerAddress(current.ip, port)) {
          current.port = port;
          result.servers.push_back(current);
        }
      }
      clearBlock();
    } else if (!inBlock) {
      continue;
    } else if (QuotedValue(line, "\"address\" \"", value)) {
      haveAddress = FavoritesAddress(value, current.addressText, current.ip);
      if (!haveAddress) current.addressText.clear();
    } else if (QuotedValue(line, "\"port\" \"", value)) {
      port = FavoritesPort(value);  // wins over a port written into the address
    } else if (QuotedValue(line, "\"favorite\" \"", value)) {
      favorite = settings::DecimalValue(value);
      haveFavorite = true;
    }
  }
  char text[96];
  std::snprintf(text, sizeof text, "Found %i favorites in %i servers", static_cast<int>(result.servers.size()),
                result.blocks);
  result.message = text;
  result.caption = kFavoritesCaption;
  return result;
}

ImportResult ImportSslfFile(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes, nullptr, kMaxImportFile))
    return Failure("Error Loading Server List from File!", "Error", PromptIcon::Error);
  return ParseSslf(bytes);
}

ImportResult ImportFavoritesFile(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes, nullptr, kMaxImportFile))
    return Failure("Can't open file!", "Import favorites from Half Life - Error", PromptIcon::None);
  return ParseFavorites(bytes);
}

std::string EncodeFavorites(const CServerTable& table) {
  std::string out = "{\r\n";
  char line[96];
  auto quoted = [&](const char* key, const std::string& value) {
    out += "\t\t\"";
    out += key;
    out += "\" \"";
    out += FavoritesText(value);
    out += "\"\r\n";
  };
  auto number = [&](const char* key, const char* fmt, long long value) {
    std::snprintf(line, sizeof line, fmt, value);
    out += "\t\t\"";
    out += key;
    out += "\" \"";
    out += line;
    out += "\"\r\n";
  };
  table.ForEach([&](ServerRecord& r) {
    out += "\tServer\r\n\t{\r\n";
    quoted("address", r.addressText);
    number("port", "%lld", static_cast<uint32_t>(r.port));
    quoted("name", r.info.hostName);
    quoted("map", r.info.map);
    quoted("game", r.info.description);
    quoted("dir", r.info.gameDir);
    number("maxplayers", "%lld", r.maxPlayers);
    number("currentplayers", "%lld", r.players);
    number("favorite", "%lld", r.favorite & 1);
    number("password", "%lld", r.passwordMark == 'p' ? 1 : 0);
    out += "\t}\r\n";
  });
  out += "}\r\n";
  return out;
}

SaveResult ExportFavoritesTo(const CServerTable& table, const std::string& path) {
  return AtomicFile::Save(path, EncodeFavorites(table));
}

int AddImported(CServerManager& manager, const ImportResult& result) {
  int added = 0;
  for (const ImportedServer& s : result.servers) {
    ServerRecord* r = manager.AddServer(s.addressText, s.port, s.ip, true);
    if (!r) continue;
    r->favorite = 1;
    if (s.hasTexts) {
      r->joinPassword = s.joinPassword;
      r->info.hostName = s.hostName;
    }
    ++added;
  }
  return added;
}

void ImportSslfCommand(CServerManager& manager, Prompt& prompt, FileChooser& files) {
  prompt.Message("Please browse to the .sslf - file! (Shared Server List Format)", kSslfCaption, PromptIcon::None);
  std::optional<std::string> path = files.OpenFile("Shared Server List Format (*.sslf)|*.sslf||", "dat");
  if (!path) return;
  ImportResult result = ImportSslfFile(*path);
  AddImported(manager, result);
  if (!result.message.empty()) prompt.Message(result.message, result.caption, result.icon);
}

void ImportFavoritesCommand(CServerManager& manager, Prompt& prompt, FileChooser& files) {
  prompt.Message(
      "Please browse to the file \"favsvrs.dat\" in your Half Life folder, i.e. C:\\Sierra\\Counter-Strike\\",
      kFavoritesCaption, PromptIcon::None);
  std::optional<std::string> path =
      files.OpenFile("Half Live Server List (favsvrs.dat)|favsvrs.dat|All files (*.*)|*.*||", "dat");
  if (!path) return;
  ImportResult result = ImportFavoritesFile(*path);
  AddImported(manager, result);
  prompt.Message(result.message, result.caption, result.icon);
}

}  // namespace ServerListImport
