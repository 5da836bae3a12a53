// Window titles read from other programs: the IRC clients' windows (their
// class names, titles and child windows, as another program may set them)
// walked by DeliverToIrcClients with a prepared delivery, and the music
// player's title as the in-game control reads it. Checks that a channel taken
// from a title is a "#" name without blank, comma or control byte that
// passes the channel lists, that every command sent to a client is one of the
// prepared lines (to a channel as "/msg <channel> <line>" or "/describe
// <channel> <action>"), that nothing typed or sent carries a title's bytes
// beyond its channel name, and that the title line for the game holds no
// ";", double quote, CR, LF or control byte.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/DesktopMessaging.h"
#include "platform/IrcClientDriver.h"
#include "session/IngameControl.h"
#include "session/IngameText.h"

namespace {

constexpr const char* kClasses[] = {"mIRC",   "mirc32",      "icoCNelIRC", "channel",      "mIRC_Channel",
                                    "status", "mIRC_Status", "Notepad",    "Winamp v2.x"};

// The desktop as the input describes it; records what the driver does.
class Desktop final : public DesktopMessaging {
 public:
  std::vector<DesktopWindow> top;
  std::map<WindowId, std::vector<DesktopWindow>> children;
  std::map<WindowId, WindowId> inputs;  // Trillian window -> its input window
  std::map<WindowId, std::string> titles;
  bool scriptsLoaded = false;
  std::string block;
  std::vector<std::pair<WindowId, std::string>> commands;
  std::map<WindowId, std::string> typed;

  std::vector<DesktopWindow> TopLevelWindows() override { return top; }
  std::vector<DesktopWindow> ChildWindows(WindowId parent) override {
    auto it = children.find(parent);
    return it == children.end() ? std::vector<DesktopWindow>{} : it->second;
  }
  WindowId TrillianInputWindow(WindowId w) override {
    auto it = inputs.find(w);
    return it == inputs.end() ? 0 : it->second;
  }
  bool IsWindow(WindowId w) override { return titles.count(w) != 0; }
  bool HasMircBlock() override { return true; }
  bool WriteMircBlock(std::string_view text) override {
    if (text.size() + 1 > kMircBlockSize) return false;
    block.assign(text);
    return true;
  }
  std::string ReadMircBlock() override { return block; }
  intptr_t SendWindowMessage(WindowId w, uint32_t message, uintptr_t wParam, intptr_t) override {
    if (message == kMircCommand) commands.emplace_back(w, block);
    if (message == kMircEvaluate) block = scriptsLoaded ? "1" : "";
    if (message == kWmChar) typed[w] += static_cast<char>(wParam);
    return 0;
  }
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
    if (end > from) out.push_back(text.substr(from, end - from));
  return out;
}

void CheckChannel(const std::string& channel, const std::string& title) {
  if (channel.empty()) return;
  Check(channel[0] == '#' && title.find(channel) != std::string::npos);
  for (unsigned char c : channel) Check(c > 0x20 && c != 0x7F && c != ',' && c != '[' && c != '(');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Desktop desk;
  desk.scriptsLoaded = data[0] & 1;
  // Zero-separated windows: a class byte, a placement byte ("c" a child of
  // the last top-level window, "i" gives the last Trillian window an input),
  // then the title.
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  WindowId next = 1;
  size_t from = 0;
  while (from < input.size()) {
    size_t end = input.find('\0', from);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view field = input.substr(from, end - from);
    from = end + 1;
    if (field.size() < 2) continue;
    const char* className = kClasses[static_cast<uint8_t>(field[0]) % std::size(kClasses)];
    DesktopWindow w{next++, className, std::string(field.substr(2))};
    desk.titles[w.id] = w.title;
    if (field[1] == 'c' && !desk.top.empty()) desk.children[desk.top.back().id].push_back(w);
    else if (field[1] == 'i' && !desk.top.empty()) desk.inputs[desk.top.back().id] = w.id;
    else desk.top.push_back(w);
  }

  IrcDeliveryContext c;
  c.mircChannelText = "playing on 127.0.0.1:27015\n/me joins a game\n";
  c.trillianChannelText = "playing on 127.0.0.1:27015\r";
  c.trillianStatusText = "/away playing\r";
  c.blacklist = "#help,#orv,";
  c.whitelist = "#mychannel1,#mychannel,";
  c.whitelistEnabled = (data[0] >> 1) & 1;
  c.scriptBlock = "/set %orv_game cstrike\n";
  c.commandLines = "/nick Player|playing\n";
  c.awayCommand = "/away playing\n";
  c.statusMask = (data[0] >> 2) & 1;
  const int reached = DeliverToIrcClients(desk, c);
  Check(reached >= 0 && static_cast<size_t>(reached) < next);

  std::set<std::string> statusLines;
  for (const std::string& l : Lines(c.scriptBlock + c.commandLines + c.awayCommand)) statusLines.insert(l);
  const std::vector<std::string> channelLines = Lines(c.mircChannelText);
  for (const auto& [window, command] : desk.commands) {
    Check(command.find('\0') == std::string::npos);
    if (statusLines.count(command)) continue;
    // A channel line: to the channel its window's title names.
    const std::string& title = desk.titles[window];
    const std::string channel = ChannelFromWindowTitle(title);
    CheckChannel(channel, title);
    Check(!channel.empty() && ChannelPassesLists(c.blacklist, c.whitelist, c.whitelistEnabled, channel) == 1);
    Check(command == "/msg " + channel + " " + channelLines[0] || command == "/describe " + channel + " joins a game");
  }
  for (const auto& [window, text] : desk.typed) {
    Check(text == c.trillianChannelText || text == c.trillianStatusText ||
          text == c.trillianChannelText + c.trillianStatusText);
    (void)window;
  }
  for (const auto& [window, title] : desk.titles) CheckChannel(ChannelFromWindowTitle(title), title);

  // List mode, as the IRC bot asks for the channels: nothing is sent.
  std::vector<IrcListedChannel> listed;
  IrcDeliveryContext list;
  list.list = &listed;
  desk.commands.clear();
  desk.typed.clear();
  DeliverToIrcClients(desk, list);
  Check(desk.commands.empty() && desk.typed.empty());

  // Every title as the music player's: the line the game gets.
  for (const auto& [window, title] : desk.titles) {
    const std::string shown = WinampShownTitle(title);
    Check(title.rfind(shown, 0) == 0);
    const std::string safe = ConsoleSafeText(shown);
    for (unsigned char ch : safe) Check(ch != ';' && ch != '"' && ch >= 0x20 && ch != 0x7F);
    (void)WinampComparableTitle(shown);
  }
  return 0;
}
