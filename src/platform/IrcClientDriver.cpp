#include "platform/IrcClientDriver.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "base/AsciiCase.h"
#include "platform/DesktopMessaging.h"

namespace {

constexpr const char* kMircMainClasses[] = {"mirc", "mIRC", "mIRC32", "mirc32"};

bool IsOneOf(const std::string& value, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (value == n) return true;
  return false;
}

std::string_view Trim(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n'))
    t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n')) t.remove_suffix(1);
  return t;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A command through the shared block. A line that does not fit with its
// terminating zero is skipped: a cut command could mean something else.
bool SendMircCommand(DesktopMessaging& d, WindowId window, const std::string& line) {
  if (!d.WriteMircBlock(line)) return false;
  d.SendWindowMessage(window, kMircCommand, kMircBlockParam, 0);
  return true;
}

bool ScriptLoaded(DesktopMessaging& d, WindowId status, const char* identifier) {
  if (!d.WriteMircBlock(identifier)) return false;
  d.SendWindowMessage(status, kMircEvaluate, kMircBlockParam, 0);
  return !d.ReadMircBlock().empty();
}

void StatusWindow(DesktopMessaging& d, const DesktopWindow& w, IrcDeliveryContext& c) {
  const std::string all = c.awayCommand + c.scriptBlock + c.commandLines;
  if (all.empty() && !(c.statusMask & 1)) return;
  if (!d.HasMircBlock()) return;
  if (!all.empty()) {
    const bool nickScript = ScriptLoaded(d, w.id, "$script(orv-nick.mrc)");
    const std::string text = nickScript ? c.commandLines + c.scriptBlock : c.awayCommand + c.commandLines;
    for (const std::string& line : Lines(text)) SendMircCommand(d, w.id, line);
  }
  if (c.statusMask & 1) {
    c.statusMask = 0;
    if (ScriptLoaded(d, w.id, "$script(orv-irc.mrc)")) c.statusMask |= 2;
    if (ScriptLoaded(d, w.id, "$script(orv-nick.mrc)")) c.statusMask |= 4;
  }
}

void ChannelWindow(DesktopMessaging& d, const DesktopWindow& w, IrcDeliveryContext& c) {
  if (c.list) {
    c.list->push_back({w.title + " - " + c.clientTitle, w.id, kIrcDeliverMirc});
    return;
  }
  const std::string channel = ChannelFromWindowTitle(w.title);
  if (!ChannelPassesLists(c.blacklist, c.whitelist, c.whitelistEnabled, channel)) return;
  if (!d.HasMircBlock()) return;
  ++c.result;
  for (const std::string& line : Lines(c.mircChannelText)) {
    const bool action = StartsWithIgnoringAsciiCase(line, "/me ");
    SendMircCommand(d, w.id, action ? "/describe " + channel + line.substr(3) : "/msg " + channel + " " + line);
  }
}

void Type(DesktopMessaging& d, WindowId input, const std::string& text) {
  for (unsigned char c : text) d.SendWindowMessage(input, kWmChar, c, 0);
}

void TrillianWindow(DesktopMessaging& d, const DesktopWindow& w, IrcDeliveryContext& c) {
  if (c.trillianChannelText.empty() && c.trillianStatusText.empty() && !c.list) return;
  const WindowId input = d.TrillianInputWindow(w.id);
  if (!input) return;
  if (c.list) {
    c.list->push_back({w.title + " - Trillian", input, kIrcDeliverTrillian});
    return;
  }
  const std::string channel = ChannelFromWindowTitle(w.title);
  if (!c.trillianChannelText.empty() && ChannelPassesLists(c.blacklist, c.whitelist, c.whitelistEnabled, channel)) {
    Type(d, input, c.trillianChannelText);
    ++c.result;
  }
  if (!c.trillianStatusText.empty() && channel.empty()) Type(d, input, c.trillianStatusText);
}

}  // namespace

std::string ChannelFromWindowTitle(std::string_view title) {
  const size_t b = title.find('#');
  if (b == std::string_view::npos) return {};
  auto at = [&](char c) {
    const size_t p = title.find(c, b);
    return p == std::string_view::npos ? title.size() : p;
  };
  const size_t bracket = at('['), blank = at(' '), paren = at('(');
  if (paren < b + 2) return {};
  // No channel name holds a comma or a control byte: there the name ends, so
  // a title cannot add a channel ("#a,#b") or a line to the command.
  size_t end = std::min({bracket, blank, paren});
  for (size_t i = b + 1; i < end; ++i) {
    const auto c = static_cast<unsigned char>(title[i]);
    if (c == ',' || c < 0x20 || c == 0x7F) end = i;
  }
  return std::string(title.substr(b, end - b));
}

int ChannelPassesLists(const std::string& blacklist, const std::string& whitelist, int whitelistEnabled,
                       std::string_view channel) {
  const std::string name = AsciiLower(Trim(channel));
  if (name.empty()) return 0;
  const std::string entry = name + ",";
  if (whitelistEnabled) return AsciiLower(whitelist).find(entry) != std::string::npos ? 1 : 0;
  return AsciiLower(blacklist).find(entry) == std::string::npos ? 1 : 0;
}

std::string TrimToLineBlock(std::string_view text) {
  std::string out(Trim(text));
  if (!out.empty()) out += '\n';
  return out;
}

int DeliverToIrcClient(DesktopMessaging& desktop, const DesktopWindow& w, IrcDeliveryContext& c) {
  if (w.title.empty() || w.className.empty()) return 1;
  if (c.insideMirc) {
    if (IsOneOf(w.className, {"mIRC_Status", "status"})) StatusWindow(desktop, w, c);
    else if (IsOneOf(w.className, {"channel", "mIRC_Channel"})) ChannelWindow(desktop, w, c);
    return 1;
  }
  for (const char* cls : kMircMainClasses) {
    if (w.className != cls) continue;
    c.clientTitle = w.title;
    c.insideMirc = true;
    for (const DesktopWindow& child : desktop.ChildWindows(w.id)) DeliverToIrcClient(desktop, child, c);
    c.clientTitle.clear();
    c.insideMirc = false;
    return 1;
  }
  if (w.className == "icoCNelIRC") TrillianWindow(desktop, w, c);
  return 1;
}

int DeliverToIrcClients(DesktopMessaging& desktop, IrcDeliveryContext& context) {
  for (const DesktopWindow& w : desktop.TopLevelWindows()) DeliverToIrcClient(desktop, w, context);
  return context.result;
}

std::string IrcTestErrorText(int code) {
  struct Fixed {
    int code;
    const char* text;
  };
  static const Fixed kFixed[] = {
      {0, "Could not find any channels because\n  * No supported IRC client is running\n  * You have not joined a "
          "channel\n  * All joined channels don't passes your blacklist / send only to specific channels settings"},
      {-13, "Set ICQ message failed!"},
      {-12, "Set ICQ state failed!"},
      {-11, "Can't connect to ICQ API!"},
      {-10, "Closed Programms!"},
      {-6, "Can't find main window! The mIRC/gIRC title bar has to contain \"mIRC\" or \"GAMERS.IRC\"!\n\rFound "
           "title:\"\""},
      {-5, "There isn't any thing to do!"},
      {-4, "Internal error!"},
      {-3, "IRC Feature disabled! You have to enable it for testing..."},
      {-2, "Can't get access to mIRC/gIRC!"},
      {-1, "mIRC/gIRC is not running!"},
  };
  struct Range {
    int from, to;
    const char* format;
  };
  static const Range kRanges[] = {
      {std::numeric_limits<int>::min(), -800, "Error setting up Miranda (Code %i)"},
      {-799, -600, "Error setting up Yahoo Messenger(Code %i)"},
      {-599, -500, "Error setting up AIM (Code %i)"},
      {-499, -400, "Error setting up ICQ (Code %i)"},
      {-399, -200, "Error setting MSN away message (Code %i)"},
      {-199, -20, "Error setting Trillian away message (Code %i)"},
  };
  for (const Fixed& f : kFixed)
    if (f.code == code) return f.text;
  char text[128];
  const char* format = "Unknown ICQ/IRC testing error code %i";
  for (const Range& r : kRanges)
    if (code >= r.from && code <= r.to) format = r.format;
  std::snprintf(text, sizeof text, format, code);
  return text;
}
