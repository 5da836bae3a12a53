// Server texts come from anywhere: the host name, map and password of a
// joined server must stay inside their line, never chain or start a command,
// and never reveal the password where the server does not publish it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "core/ServerRecord.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "session/IrcScript.h"

namespace {

void CheckLines(const std::string& text, char end, bool commands) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t stop = text.find(end, start);
    if (stop == std::string::npos) __builtin_trap();  // every line ends
    const std::string line = text.substr(start, stop - start);
    if (line.find_first_of("\r\n|") != std::string::npos) __builtin_trap();
    // The default templates hold no command but the version line.
    if (commands != (line[0] == '/' && line.rfind("/me ", 0) != 0)) __builtin_trap();
    start = stop + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScopedSettingsFolder folder(FuzzScratchFolder());
  static CSettingsRecord settings;
  std::string parts[3];
  int part = 0;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && part < 2) ++part;
    else parts[part] += static_cast<char>(data[i]);
  }
  ServerRecord server;
  server.addressText = "127.0.0.1";
  server.port = 27015;
  server.info.hostName = parts[0];
  server.info.map = parts[1];
  server.joinPassword = "\x01secret\x01" + parts[2];
  server.passwordMark = 'p';  // not published
  IrcScriptTexts texts;
  if (PrepareIrcScript(settings, "V", kIrcJoin, &server, texts) != 1) __builtin_trap();
  const std::string all = texts.mircChannelText + texts.commandLines + texts.scriptBlock + texts.awayCommand +
                          texts.trillianChannelText + texts.trillianStatusText;
  // Unless the server's own texts spell it (control characters go).
  std::string shown;
  for (char c : parts[0] + parts[1])
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) shown += c;
  const bool ownSecret = shown.find("secret") != std::string::npos;
  if (!ownSecret && all.find("secret") != std::string::npos) __builtin_trap();
  CheckLines(texts.mircChannelText, '\n', false);
  CheckLines(texts.trillianChannelText, '\r', false);
  CheckLines(texts.commandLines, '\n', true);
  CheckLines(texts.awayCommand, '\n', true);
  if (!texts.trillianStatusText.empty()) __builtin_trap();
  size_t start = 0;
  for (size_t stop; (stop = texts.scriptBlock.find('\n', start)) != std::string::npos; start = stop + 1) {
    const std::string line = texts.scriptBlock.substr(start, stop - start);
    if (line.find_first_of("\r|") != std::string::npos) __builtin_trap();
    if (line.rfind("//set %ORV.", 0) != 0 && line.rfind("//unset ", 0) != 0 && line != "/orvconnect") __builtin_trap();
  }
  IrcScriptTexts leave;
  PrepareIrcScript(settings, "V", kIrcLeave, nullptr, leave);
  return 0;
}
