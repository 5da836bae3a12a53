// Server texts come from anywhere, the templates and options from the user:
// with any of them, the host name, map and password of a joined server must
// stay inside their line, never chain, start or evaluate a command, and never
// reveal the password where the server does not publish it.
//
// Input: 4 bytes "IRC_flags" (little end first), a byte whose bit 0 is the
// public-password flag and bit 1 the password mark, a byte of script log
// type; then, split at NUL bytes: host name, map, password, the kind's
// before, away and after templates, the nick to change to, the trigger
// responses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzScratch.h"
#include "core/ServerRecord.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "session/IrcScript.h"

namespace {

enum Part { kHost, kMap, kPassword, kBefore, kAway, kAfter, kNick, kResponses, kParts };

struct Input {
  int flags = 0;
  uint8_t kindBits = 0;
  int logType = 0;
  std::string parts[kParts];
};

Input Split(const uint8_t* data, size_t size) {
  Input in;
  uint8_t head[6] = {};
  size_t i = 0;
  for (; i < size && i < sizeof head; ++i) head[i] = data[i];
  in.flags = static_cast<int>(head[0] | head[1] << 8 | head[2] << 16 | static_cast<uint32_t>(head[3]) << 24);
  in.kindBits = head[4];
  in.logType = static_cast<int8_t>(head[5]);
  int part = 0;
  for (; i < size; ++i) {
    if (data[i] == 0 && part + 1 < kParts) ++part;
    else in.parts[part] += static_cast<char>(data[i]);
  }
  // Tags are expanded after the values are in (as specified), so a template
  // that leaves a tag open around a placeholder ("<%NAME>", "<COLOR=%MAP>")
  // lets the server's text fill or close it: colour codes or a width cut,
  // the user's doing. The templates here close every tag before a
  // placeholder, and the server texts hold no ">".
  for (int p : {kBefore, kAway, kAfter, kResponses}) {
    std::string& text = in.parts[p];
    for (size_t at = 0; (at = text.find('<', at)) != std::string::npos;) {
      const size_t close = text.find('>', at), placeholder = text.find('%', at);
      if (close == std::string::npos || placeholder < close) text.erase(at, 1);
      else ++at;
    }
  }
  for (int p : {kHost, kMap, kPassword}) std::erase(in.parts[p], '>');
  return in;
}

// A server text with the same shape and nothing that could act: blanks and
// the bytes the program drops stay, the letters of "/me " and "/amsg" stay
// (they decide with the template's own text what is a command), the rest
// becomes "x".
std::string Neutral(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || std::string_view(" aemsgAEMSG").find(c) != std::string_view::npos) continue;
    c = 'x';
  }
  return out;
}

struct Run {
  int join = 0, leave = 0;
  IrcScriptTexts joined, left;
};

Run Prepare(const Input& in, const std::string& host, const std::string& map, const std::string& password) {
  CSettingsRecord settings;
  settings.m_IRC_flags = in.flags;
  settings.m_IRC_skript_logtype = in.logType;
  settings.m_IRC_script_changenick = in.parts[kNick];
  settings.m_ircTriggerResponseDefault = in.parts[kResponses];
  for (IrcServerKind kind = 0; kind < 3; ++kind) {
    IrcKindText(settings, IrcText::Before, kind) = in.parts[kBefore];
    IrcKindText(settings, IrcText::Away, kind) = in.parts[kAway];
    IrcKindText(settings, IrcText::After, kind) = in.parts[kAfter];
  }
  ServerRecord server;
  server.addressText = "127.0.0.1";
  server.port = 27015;
  server.info.hostName = host;
  server.info.map = map;
  server.joinPassword = password;
  server.publicPassword = in.kindBits & 1;
  server.passwordMark = (in.kindBits & 2) ? 'p' : ' ';
  Run run;
  g_ircJoinedServer.reset();
  run.join = PrepareIrcScript(settings, "V", kIrcJoin, &server, run.joined);
  run.leave = PrepareIrcScript(settings, "V", kIrcLeave, nullptr, run.left);
  g_ircJoinedServer.reset();
  return run;
}

std::vector<std::string> Lines(const std::string& text, char end) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t stop = text.find(end, start);
    if (stop == std::string::npos) std::abort();  // every line ends
    lines.push_back(text.substr(start, stop - start));
    if (lines.back().find_first_of("\r\n") != std::string::npos) std::abort();
    start = stop + 1;
  }
  return lines;
}

bool IsCommand(const std::string& line) {
  if (line.empty() || line[0] != '/') return false;
  return !(line.size() >= 4 && (line[1] | 0x20) == 'm' && (line[2] | 0x20) == 'e' && line[3] == ' ');
}

size_t Count(const std::string& line, char c) {
  size_t n = 0;
  for (char x : line) n += x == c;
  return n;
}

// The server's texts decided nothing about the lines: as many, each a
// command where the neutral run's is one, no more "|" (which chains mIRC
// commands), and in the lines mIRC evaluates no more "$" or "%".
void CheckSameShape(const std::string& text, const std::string& neutralText, char end) {
  const std::vector<std::string> lines = Lines(text, end), neutral = Lines(neutralText, end);
  if (lines.size() != neutral.size()) std::abort();
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string &a = lines[i], &b = neutral[i];
    if (IsCommand(a) != IsCommand(b) || Count(a, '|') != Count(b, '|')) std::abort();
    const bool evaluated = a.starts_with("//");
    if (evaluated != b.starts_with("//")) {
      // Only a template whose "/" comes right before a server text lets the
      // server pick (and so evaluate) the command; that is the user's doing.
      if (b.size() < 2 || b[1] != 'x') std::abort();
      continue;
    }
    if (evaluated && (Count(a, '$') != Count(b, '$') || Count(a, '%') != Count(b, '%'))) std::abort();
  }
}

void CheckSameShape(const IrcScriptTexts& t, const IrcScriptTexts& n) {
  CheckSameShape(t.mircChannelText, n.mircChannelText, '\n');
  CheckSameShape(t.commandLines, n.commandLines, '\n');
  CheckSameShape(t.scriptBlock, n.scriptBlock, '\n');
  CheckSameShape(t.awayCommand, n.awayCommand, '\n');
  CheckSameShape(t.trillianChannelText, n.trillianChannelText, '\r');
  CheckSameShape(t.trillianStatusText, n.trillianStatusText, '\r');
}

// The scripts' variable block holds only the program's own lines, and the
// away command is one line.
void CheckFixedLines(const IrcScriptTexts& t) {
  for (const std::string& line : Lines(t.scriptBlock, '\n')) {
    if (line.find('|') != std::string::npos) std::abort();
    if (!line.starts_with("//set %ORV.") && !line.starts_with("//unset %ORV.") &&
        !line.starts_with("//UNSET %ORV.") && line != "/orvconnect" && line != "/orvdisconnect")
      std::abort();
  }
  const std::vector<std::string> away = Lines(t.awayCommand, '\n');
  if (away.size() > 1 || (away.size() == 1 && !away[0].starts_with("/away"))) std::abort();
}

bool SameTexts(const IrcScriptTexts& a, const IrcScriptTexts& b) {
  return a.mircChannelText == b.mircChannelText && a.commandLines == b.commandLines &&
         a.scriptBlock == b.scriptBlock && a.awayCommand == b.awayCommand &&
         a.trillianChannelText == b.trillianChannelText && a.trillianStatusText == b.trillianStatusText;
}

// A template that asks for the password outright (marker and control bytes
// out, as the expansion drops them).
bool AsksForPassword(const Input& in) {
  for (int p : {kBefore, kAway, kAfter, kResponses}) {
    std::string plain;
    for (char c : in.parts[p])
      if (static_cast<unsigned char>(c) >= 0x20) plain += c;
    if (plain.find("%PASSWORD") != std::string::npos) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The trigger name is read from a settings file that is never the user's.
  static ScopedSettingsFolder folder(FuzzScratchFolder());
  const Input in = Split(data, size);
  const std::string& host = in.parts[kHost];
  const std::string& map = in.parts[kMap];
  const std::string password = "1" + in.parts[kPassword];
  const Run run = Prepare(in, host, map, password);
  const bool off = in.flags & IrcFlag::kDisabled;
  if (run.join != (off ? kIrcSupportOff : 1) || run.leave != run.join) std::abort();
  if (off) return 0;

  CheckFixedLines(run.joined);
  CheckFixedLines(run.left);
  const Run neutral = Prepare(in, Neutral(host), Neutral(map), Neutral(password));
  CheckSameShape(run.joined, neutral.joined);
  CheckSameShape(run.left, neutral.left);

  // Another password changes nothing where the server does not publish it.
  const bool published = (in.kindBits & 3) == 3;
  if (!published && !AsksForPassword(in)) {
    const Run other = Prepare(in, host, map, "2" + in.parts[kPassword]);
    if (!SameTexts(run.joined, other.joined) || !SameTexts(run.left, other.left)) std::abort();
  }
  return 0;
}
