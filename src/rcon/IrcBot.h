#pragma once
// The IRC bot without its page: relays the server log's events, formatted by
// a bot skin, into a channel window of an IRC client on this desktop.
//
// Lines of a log-file replay do not go out at once: they wait in a queue that
// Pump() empties at the chosen delay (by the injected clock), so the
// user-interface thread, which parses the replay, never sleeps. While the
// queue is long the replay is held (HoldsReplay).
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/IniStore.h"  // SaveResult
#include "platform/DesktopMessaging.h"
#include "rcon/IrcBotSkin.h"
#include "rcon/LogParser.h"

class Clock;
class Prompt;
struct ServerRecord;

// Bits of "IRC_filters", one per option box.
namespace IrcFilter {
inline constexpr uint32_t kShowChat = 0x1;
inline constexpr uint32_t kShowTeamChat = 0x2;
inline constexpr uint32_t kAlignNames = 0x4;
inline constexpr uint32_t kShowFrags = 0x8;
inline constexpr uint32_t kShowDeaths = 0x10;
inline constexpr uint32_t kShowRatio = 0x20;
inline constexpr uint32_t kStopOnJoin = 0x40;
inline constexpr uint32_t kDontUseLogfiles = 0x80;
inline constexpr uint32_t kShowConnecting = 0x100;
inline constexpr uint32_t kShowEnteredGame = 0x200;
inline constexpr uint32_t kDefault = 0x37F;
}  // namespace IrcFilter

// How a channel window is written to ("IrcDeliveryMode").
using IrcDeliveryMode = int32_t;
inline constexpr IrcDeliveryMode kIrcModeNone = 0;
inline constexpr IrcDeliveryMode kIrcModeMirc = 1;      // command block + kMircCommand
inline constexpr IrcDeliveryMode kIrcModeTrillian = 2;  // typed characters

// One entry of the channel list: its text, its window and how to write to it.
struct IrcChannelItem {
  std::string text;
  WindowId window = 0;
  IrcDeliveryMode mode = kIrcModeNone;
};
// The channel windows of the IRC clients that run: "<channel title> - <client
// title>" for mIRC and gIRC, "<title> - Trillian" for Trillian (the IRC
// client driver's list mode).
std::vector<IrcChannelItem> ListIrcChannels(DesktopMessaging& desktop);
// The item to select after a refill: the one with the remembered window, else
// item 0 (-1 for an empty list).
int ChannelIndexToSelect(const std::vector<IrcChannelItem>& items, WindowId remembered);

// The delay and name-length combo boxes.
inline constexpr const char* kIrcDelayItems[] = {"0s", "0.1s", "0.2s", "0.3s", "0.5s",
                                                  "0.7s", "1s", "1.5s", "2s", "3s"};
inline constexpr const char* kIrcNameLengthItems[] = {"10", "12", "15", "17", "20", "22", "25",
                                                       "27", "30", "32", "35", "37", "40"};
// Milliseconds of a delay index (0 for an unknown one).
int IrcReplayDelayMs(int index);
// The number of a name-length index (0 for an unknown one).
int IrcMaxNameLength(int index);

// What the page's controls show (`ready`: a skin and a channel window are
// selected).
struct IrcBotControlStates {
  bool listsEnabled = false;     // skin and channel combos, "&Refresh", their labels
  bool optionsEnabled = false;   // the option boxes, the name-length combo and its label
  bool dontUseEnabled = false;   // "Dont use &logfiles"
  bool delayEnabled = false;     // the delay combo and its label
  const char* buttonText = "&Start Bot";
  bool setButtonEnabled = false;  // the stop button keeps its enabled state
  bool buttonEnabled = false;
};
IrcBotControlStates ComputeIrcBotControls(bool running, bool ready, bool dontUseLogfiles);

// The announcements of a start and a stop.
inline constexpr const char* kIrcBotStarted = "<BOLD>ORV<BOLD> IRC Bot started";
inline constexpr const char* kIrcBotStopped = "<BOLD>ORV<BOLD> IRC Bot stopped";
inline constexpr const char* kIrcChannelGone =
    "ORV IRC Bot stopped because the channel window does not exist any longer!!";

struct IrcBotServices {
  DesktopMessaging& desktop;
  const Clock& clock;
  Prompt& prompt;
  const int* replaying = nullptr;                  // the replay flag; null: never
  std::function<const ServerRecord*()> findServer;  // the administered server's record or null
  std::function<bool()> logRunning;                 // the log page has a log socket
};

class CIrcBot : public LogRelayHook {
 public:
  // Queued replay lines beyond which the replay is held.
  static constexpr size_t kHoldReplayAt = 1000;

  explicit CIrcBot(IrcBotServices services);

  // Settings ("IRC_LogFiles_Delay", "IRC_MaxPlayerLen", "IRC_filters").
  void LoadSettings();
  SaveResult SetDelayIndex(int index);
  SaveResult SetNameLengthIndex(int index);
  SaveResult SetFilterBits(uint32_t bits);
  uint32_t FilterBits() const { return m_filters; }
  bool Option(uint32_t bit) const { return (m_filters & bit) != 0; }
  int DelayIndex() const { return m_delayIndex; }
  int NameLengthIndex() const { return m_nameLengthIndex; }
  int ReplayDelayMs() const { return m_replayDelayMs; }
  int MaxNameLength() const { return m_maxNameLength; }

  IrcFormatTable& Formats() { return m_formats; }
  void ClearFormats();

  // "&Start Bot": the skin's path ("" when none is selected) and the chosen
  // channel (window 0 when none). Boxes tell what failed; false then.
  bool Start(const std::string& skinPath, WindowId window, IrcDeliveryMode mode);
  // The same with the skin from a reader (not opened: "Error loading").
  bool Start(CTextLineReader& skin, WindowId window, IrcDeliveryMode mode);
  // "&Stop Bot": announces the stop, then stops.
  void Stop();
  // Stops when running (the log stopped, a game is joined).
  void StopBot() {
    if (m_running) Stop();
  }
  bool Running() const { return m_running; }
  WindowId Window() const { return m_window; }
  IrcDeliveryMode Mode() const { return m_mode; }
  const std::string& CurrentMap() const { return m_map; }

  // The six connect lines of the administered server, or "Using unknown server".
  void AnnounceServer();

  // LogRelayHook.
  void RelayEvent(const LogEvent& event) override;
  void LogStarted() override;
  void LogStopped() override { StopBot(); }
  // `text` comes from outside (a replayed file's name).
  void RelayBotMessage(const std::string& text, int format) override;
  bool HoldsReplay() const override { return m_queue.size() >= kHoldReplayAt; }

  // The event's line as it is delivered, "" when it is not relayed.
  std::string FormatEvent(const LogEvent& event) { return Format(event, false); }
  std::string ExpandPlayerTags(std::string line, const LogEvent& event) const;
  // Writes one finished line into the channel window (queued during a replay).
  void DeliverLine(const std::string& line);
  // Sends the queued lines whose time has come.
  void Pump();
  size_t QueuedLines() const { return m_queue.size(); }

  // The bot stopped on its own (its channel window went away): the page
  // refreshes its lists and controls.
  std::function<void()> onStoppedByItself;

 private:
  std::string Format(const LogEvent& event, bool trustedText);
  void RelayOwnMessage(const std::string& markup, int format);
  bool Replaying() const { return m_services.replaying && *m_services.replaying != 0; }
  void Send(const std::string& line);
  void Halt();

  IrcBotServices m_services;
  IrcFormatTable m_formats;
  uint32_t m_filters = IrcFilter::kDefault;
  int m_delayIndex = -1;
  int m_nameLengthIndex = -1;
  int m_replayDelayMs = 0;
  int m_maxNameLength = 0;
  bool m_running = false;
  WindowId m_window = 0;
  IrcDeliveryMode m_mode = kIrcModeNone;
  std::string m_map;
  bool m_delivered = false;  // a line went out before (m_lastLineMs is valid)
  int64_t m_lastLineMs = 0;
  std::deque<std::string> m_queue;
};
