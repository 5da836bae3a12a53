#include "rcon/IrcBot.h"

#include <cstdio>
#include <iterator>

#include "base/TextLineReader.h"
#include "core/SettingsHelpers.h"
#include "core/TextReplace.h"
#include "platform/Clock.h"
#include "platform/IrcClientDriver.h"
#include "platform/Prompt.h"
#include "rcon/IrcMarkup.h"
#include "rcon/PlayerTable.h"

namespace {

constexpr int kDelayMs[] = {0, 100, 200, 300, 500, 700, 1000, 1500, 2000, 3000};

// The round-end team lines get their score part behind the formatted line.
bool TakesScore(LogEventKind kind) { return (kind >= 39 && kind <= 42) || (kind >= 76 && kind <= 81); }

std::string StatisticsPart(const PlayerRow& p, uint32_t filters) {
  std::string joined;
  char buf[64];
  auto add = [&](const char* text) {
    if (!joined.empty()) joined += "|";
    joined += text;
  };
  if (filters & IrcFilter::kShowFrags) {
    std::snprintf(buf, sizeof buf, "<BLUE>%2i<DEFCOLOR>", p.frags);
    add(buf);
  }
  if (filters & IrcFilter::kShowDeaths) {
    std::snprintf(buf, sizeof buf, "<RED>%2i<DEFCOLOR>", p.deaths);
    add(buf);
  }
  if (filters & IrcFilter::kShowRatio) {
    const int64_t sum = static_cast<int64_t>(p.frags) + p.deaths;
    if (sum <= 0)
      std::snprintf(buf, sizeof buf, "<GRAY>  0%%<DEFCOLOR>");
    else
      std::snprintf(buf, sizeof buf, "<GRAY>%3lld%%<DEFCOLOR>", static_cast<long long>(p.frags * int64_t{100} / sum));
    add(buf);
  }
  return "<DEFCOLOR>(" + joined + ")";
}

}  // namespace

std::vector<IrcChannelItem> ListIrcChannels(DesktopMessaging& desktop) {
  std::vector<IrcListedChannel> listed;
  IrcDeliveryContext context;
  context.list = &listed;  // list mode: nothing is sent
  DeliverToIrcClients(desktop, context);
  std::vector<IrcChannelItem> items;
  for (IrcListedChannel& c : listed) items.push_back({std::move(c.text), c.window, c.mode});
  return items;
}

int ChannelIndexToSelect(const std::vector<IrcChannelItem>& items, WindowId remembered) {
  if (items.empty()) return -1;
  for (size_t i = 0; remembered != 0 && i < items.size(); ++i)
    if (items[i].window == remembered) return static_cast<int>(i);
  return 0;
}

IrcBotControlStates ComputeIrcBotControls(bool running, bool ready, bool dontUseLogfiles) {
  IrcBotControlStates s;
  s.listsEnabled = !running;
  s.optionsEnabled = ready;
  s.dontUseEnabled = ready && !running;
  s.delayEnabled = ready && !running && !dontUseLogfiles;
  s.buttonText = running ? "&Stop Bot" : "&Start Bot";
  s.setButtonEnabled = !running;
  s.buttonEnabled = ready;
  return s;
}

int IrcReplayDelayMs(int index) {
  return index >= 0 && index < static_cast<int>(std::size(kDelayMs)) ? kDelayMs[index] : 0;
}

int IrcMaxNameLength(int index) {
  return index >= 0 && index < static_cast<int>(std::size(kIrcNameLengthItems)) ? std::atoi(kIrcNameLengthItems[index])
                                                                                 : 0;
}

CIrcBot::CIrcBot(IrcBotServices services) : m_services(std::move(services)) {}

void CIrcBot::LoadSettings() {
  m_delayIndex = ReadSettingInt("IRC_LogFiles_Delay", 5);
  m_nameLengthIndex = ReadSettingInt("IRC_MaxPlayerLen", 9);
  m_filters = static_cast<uint32_t>(ReadSettingInt("IRC_filters", static_cast<int>(m_filters)));
  m_replayDelayMs = IrcReplayDelayMs(m_delayIndex);
  m_maxNameLength = IrcMaxNameLength(m_nameLengthIndex);
}

SaveResult CIrcBot::SetDelayIndex(int index) {
  m_delayIndex = index;
  m_replayDelayMs = IrcReplayDelayMs(index);
  return WriteSettingInt("IRC_LogFiles_Delay", index);
}

SaveResult CIrcBot::SetNameLengthIndex(int index) {
  m_nameLengthIndex = index;
  m_maxNameLength = IrcMaxNameLength(index);
  return WriteSettingInt("IRC_MaxPlayerLen", index);
}

SaveResult CIrcBot::SetFilterBits(uint32_t bits) {
  m_filters = bits;
  return WriteSettingInt("IRC_filters", static_cast<int>(bits));
}

void CIrcBot::ClearFormats() {
  for (std::string& f : m_formats) f.clear();
}

bool CIrcBot::Start(const std::string& skinPath, WindowId window, IrcDeliveryMode mode) {
  if (skinPath.empty()) {
    m_window = 0;
    m_mode = kIrcModeNone;
    m_services.prompt.Message("Please select an bot skin before start the bot", "No skin", PromptIcon::Error);
    return false;
  }
  CTextLineReader skin;
  skin.Open(skinPath);
  return Start(skin, window, mode);
}

bool CIrcBot::Start(CTextLineReader& skin, WindowId window, IrcDeliveryMode mode) {
  m_window = 0;
  m_mode = kIrcModeNone;
  Prompt& prompt = m_services.prompt;
  BotSkinLoad load = LoadBotSkin(skin, m_formats);
  if (!load.opened) {
    prompt.Message("Error loading bot skin!", "bot skin", PromptIcon::Error);
    return false;
  }
  if (load.invalidLines > 0)
    prompt.Message("Warning: The bot skin contains " + std::to_string(load.invalidLines) + " invalid lines!",
                   "Bot skin parsing error", PromptIcon::Error);
  if (window == 0) {
    prompt.Message("Please select a IRC channel!!", "Error starting bot", PromptIcon::Error);
    return false;
  }
  m_window = window;
  m_mode = mode;
  m_running = true;
  RelayOwnMessage(kIrcBotStarted, 0);
  if (!m_running) return false;  // the channel went away at the first line
  if (m_services.logRunning && m_services.logRunning())
    AnnounceServer();
  else
    RelayOwnMessage("Using unknown server, maybe sending logfiles", 1);
  return m_running;
}

void CIrcBot::Stop() {
  if (m_running) {
    m_queue.clear();  // what waits for its delay is not sent any more
    LogEvent event;
    event.kind = kIrcMessageFormat1;
    event.text = kIrcBotStopped;
    std::string line = Format(event, true);
    if (!line.empty() && !(Replaying() && Option(IrcFilter::kDontUseLogfiles))) Send(line);
  }
  Halt();
}

void CIrcBot::Halt() {
  m_running = false;
  m_window = 0;
  m_mode = kIrcModeNone;
  m_queue.clear();
}

void CIrcBot::AnnounceServer() {
  if (!m_services.findServer || !m_services.findServer()) {
    RelayOwnMessage("Using unknown server", 1);
    return;
  }
  for (int kind = kIrcAnnounceFirst; kind < kIrcAnnounceFirst + 6; ++kind) {
    LogEvent event;
    event.kind = kind;
    RelayEvent(event);
  }
}

void CIrcBot::LogStarted() {
  if (m_running) AnnounceServer();
}

void CIrcBot::RelayBotMessage(const std::string& text, int format) {
  LogEvent event;
  event.kind = format ? kIrcMessageFormat2 : kIrcMessageFormat1;
  event.text = text;
  if (!m_running) return;
  std::string line = Format(event, false);
  if (!line.empty()) DeliverLine(line);
}

void CIrcBot::RelayOwnMessage(const std::string& markup, int format) {
  if (!m_running) return;
  LogEvent event;
  event.kind = format ? kIrcMessageFormat2 : kIrcMessageFormat1;
  event.text = markup;
  std::string line = Format(event, true);
  if (!line.empty()) DeliverLine(line);
}

void CIrcBot::RelayEvent(const LogEvent& event) {
  if (!m_running) return;
  std::string line = Format(event, false);
  if (!line.empty()) DeliverLine(line);
}

std::string CIrcBot::Format(const LogEvent& event, bool trustedText) {
  const LogEventKind kind = event.kind;
  if (kind < 0 || kind >= kIrcFormatSlots || m_formats[kind].empty()) return {};
  if ((kind == LogKind::kChat && !Option(IrcFilter::kShowChat)) ||
      (kind == LogKind::kTeamChat && !Option(IrcFilter::kShowTeamChat)) ||
      (kind == LogKind::kEnterGame && !Option(IrcFilter::kShowEnteredGame)) ||
      (kind == LogKind::kConnect && !Option(IrcFilter::kShowConnecting)))
    return {};
  std::string line = m_formats[kind];
  if (kind == LogKind::kBecameVip || kind == LogKind::kSpawnedWithBomb) ReplaceAll(line, "<SPECIAL(0)>", "<PLAYER(0,0)>");
  const size_t n = m_map.size();
  const std::string leftPad(n / 2, ' ');
  const std::string rightPad(n / 2 + n % 2, ' ');
  line = ExpandPlayerTags(std::move(line), event);
  if (kind == LogKind::kMapLoad || kind == LogKind::kMapStart) m_map = event.text;
  const std::string text = trustedText ? StripIrcMarkerBytes(event.text) : IrcOutsideText(event.text);
  ReplaceAll(line, "<MAP>", IrcOutsideText(m_map));
  ReplaceAll(line, "<L_ALIGN_MAP>", leftPad);
  ReplaceAll(line, "<R_ALIGN_MAP>", rightPad);
  ReplaceAll(line, "<SPECIAL(0)>", IrcOutsideText(event.extra));
  ReplaceAll(line, "<ARG(0)>", text);
  const ServerRecord* server = m_services.findServer ? m_services.findServer() : nullptr;
  line = ConvertMarkupToMirc(line, m_mode == kIrcModeTrillian, server);
  if (TakesScore(kind)) line += " " + IrcOutsideText(event.text);
  return FinishIrcLine(line);
}

std::string CIrcBot::ExpandPlayerTags(std::string line, const LogEvent& event) const {
  constexpr std::string_view kOpen = "<PLAYER(";
  for (size_t pos = line.find(kOpen); pos != std::string::npos; pos = line.find(kOpen, pos + 1)) {
    if (pos + 12 >= line.size() + 1) break;  // too short to be a tag
    const char a = line[pos + 8];
    const char b = line[pos + 10];
    const PlayerRow* player = a == '0' ? event.player1 : a == '1' ? event.player2 : nullptr;
    if (!player) break;  // this tag and every later one stay
    std::string tag = std::string(kOpen) + a + "," + b + ")>";
    std::string name;
    if ((b == '1' || b == '3') && (player->flags & PlayerFlag::kDead)) name = "*DEAD*";
    name += IrcOutsideText(player->name);
    std::string stats;
    if (b != '2' && b != '3' && (m_filters & (IrcFilter::kShowFrags | IrcFilter::kShowDeaths | IrcFilter::kShowRatio)))
      stats = StatisticsPart(*player, m_filters);
    if (Option(IrcFilter::kAlignNames)) name = PadToVisibleWidth(name, m_maxNameLength - VisibleTextLength(stats));
    std::string replacement = GetTeamColorTag(player->team, (player->flags & PlayerFlag::kCarrier) != 0);
    replacement += name + stats + "<DEFCOLOR>";
    ReplaceAll(line, tag, replacement);
  }
  return line;
}

void CIrcBot::DeliverLine(const std::string& line) {
  if (!m_running) return;
  const bool replaying = Replaying();
  if (replaying && Option(IrcFilter::kDontUseLogfiles)) return;
  // Replayed lines keep their pace; a live line never overtakes them.
  if (replaying || !m_queue.empty()) {
    m_queue.push_back(line);
    Pump();
    return;
  }
  Send(line);
}

void CIrcBot::Pump() {
  while (m_running && !m_queue.empty()) {
    const int64_t now = m_services.clock.MonotonicMs();
    if (m_delivered && now - m_lastLineMs < m_replayDelayMs) return;
    std::string line = std::move(m_queue.front());
    m_queue.pop_front();
    Send(line);
  }
}

void CIrcBot::Send(const std::string& line) {
  DesktopMessaging& desktop = m_services.desktop;
  if (!desktop.IsWindow(m_window)) {
    Halt();
    // Reached from the receive path: a notice, never a modal box.
    m_services.prompt.Notice(kIrcChannelGone, "ORV IRC Bot");
    if (onStoppedByItself) onStoppedByItself();
    return;
  }
  if (m_mode == kIrcModeMirc) {
    // A line that does not fit the block is skipped: a cut line could be another command.
    if (desktop.HasMircBlock() && !desktop.WriteMircBlock(line)) return;
    desktop.SendWindowMessage(m_window, kMircCommand, kMircBlockParam, 0);
  } else if (m_mode == kIrcModeTrillian && !line.empty()) {
    for (unsigned char c : line) desktop.SendWindowMessage(m_window, kWmChar, c, 0);
    if (line.back() != '\r') desktop.SendWindowMessage(m_window, kWmChar, '\r', 0);
  }
  m_delivered = true;
  m_lastLineMs = m_services.clock.MonotonicMs();
}
