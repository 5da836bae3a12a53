#pragma once
// Delivery of prepared texts into the IRC clients that run on this desktop:
// mIRC and gIRC through their shared command block, Trillian by typing into
// its channel input window. The texts themselves are built by the caller.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WindowSystem.h"

class DesktopMessaging;
struct DesktopWindow;

// How a listed channel window is written to.
inline constexpr int kIrcDeliverMirc = 1;
inline constexpr int kIrcDeliverTrillian = 2;
struct IrcListedChannel {
  std::string text;  // "<window title> - <client title>" or "<title> - Trillian"
  WindowId window = 0;
  int mode = 0;
};

struct IrcDeliveryContext {
  // List mode: the channel windows are only listed here, nothing is sent.
  std::vector<IrcListedChannel>* list = nullptr;
  std::string mircChannelText;      // message lines for mIRC channels, each ended by LF
  std::string trillianChannelText;  // the same for Trillian, each ended by CR
  std::string trillianStatusText;   // command lines for Trillian status windows, each ended by CR
  int result = 0;                   // channels reached
  bool insideMirc = false;
  std::string clientTitle;
  std::string blacklist;
  std::string whitelist;
  int whitelistEnabled = 0;
  std::string scriptBlock;   // variable commands for the program's mIRC scripts
  std::string commandLines;  // mIRC commands for the status window
  std::string awayCommand;
  // In: bit 0 asks for the scripts' status. Out: bit 0 cleared when a status
  // window was reached, bit 1 "orv-irc.mrc" loaded, bit 2 "orv-nick.mrc" loaded.
  uint8_t statusMask = 0;
};

// The channel in a window title: from the first "#" up to the first "[",
// blank, "(", comma or control byte after it, or to the end of the title;
// "" without a "#" or when the "(" comes right after it.
std::string ChannelFromWindowTitle(std::string_view title);
// 1 when the channel may get the texts: listed in the whitelist when that is
// enabled, else not listed in the blacklist (lists end every name with a
// comma; compared without case). An empty channel never passes.
int ChannelPassesLists(const std::string& blacklist, const std::string& whitelist, int whitelistEnabled,
                       std::string_view channel);
// Trimmed at both ends; a text that is not empty then ends with one LF.
std::string TrimToLineBlock(std::string_view text);

// One window of the enumeration (top-level, or a child of a mIRC window).
int DeliverToIrcClient(DesktopMessaging& desktop, const DesktopWindow& window, IrcDeliveryContext& context);
// Every top-level window through DeliverToIrcClient; the context's result.
int DeliverToIrcClients(DesktopMessaging& desktop, IrcDeliveryContext& context);

// The status test's message for a result code.
std::string IrcTestErrorText(int code);
