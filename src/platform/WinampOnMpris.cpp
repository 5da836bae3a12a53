#include "platform/WinampOnMpris.h"

namespace {

// What each menu command and key does on the bus.
enum class Act { None, Quit, Stop, Play, Toggle, Next, Previous, Louder, Quieter };
struct Mapping {
  uint32_t message;
  uintptr_t value;
  Act act;
};
constexpr Mapping kMappings[] = {
    {kWmCommand, 40001, Act::Quit},    {kWmCommand, 40047, Act::Stop},   {kWmCommand, 40147, Act::Stop},
    {kWmCommand, 40045, Act::Play},    {kWmCommand, 40046, Act::Toggle}, {kWmCommand, 40048, Act::Next},
    {kWmCommand, 40044, Act::Previous}, {kWmCommand, 40058, Act::Louder}, {kWmCommand, 40059, Act::Quieter},
    {kWmKeyDown, 'B', Act::Next},      {kWmKeyDown, 'Z', Act::Previous}, {kWmKeyDown, 'X', Act::Play},
    {kWmKeyDown, 'V', Act::Stop},      {kWmKeyDown, 'C', Act::Toggle},   {kWmKeyDown, kVkUp, Act::Louder},
    {kWmKeyDown, kVkDown, Act::Quieter}, {kWmClose, 0, Act::Quit},
};

}  // namespace

WinampOnMpris::WinampOnMpris(std::unique_ptr<MusicPlayers> players) : m_players(std::move(players)) {}

const std::string& WinampOnMpris::Player() {
  if (m_player.empty() || !m_players->Exists(m_player)) m_player = m_players->Choose();
  return m_player;
}

std::optional<DesktopWindow> WinampOnMpris::Window() {
  if (Player().empty()) return std::nullopt;
  DesktopWindow w;
  w.id = kWindow;
  w.className = "Winamp v2.x";
  w.title = Text(kWindow);
  return w;
}

bool WinampOnMpris::IsWindow(WindowId window) { return window == kWindow && !Player().empty(); }

std::string WinampOnMpris::Text(WindowId window) {
  if (window != kWindow || Player().empty()) return {};
  const std::string title = m_players->Title(m_player);
  return title.empty() ? "Winamp" : title + " - Winamp";
}

void WinampOnMpris::Toggle(const std::string& player) {
  // Pause while playing, play while paused; a stopped player stays stopped.
  const std::string status = m_players->PlaybackStatus(player);
  if (status == "Playing") m_players->Call(player, "Pause");
  else if (status == "Paused") m_players->Call(player, "Play");
}

void WinampOnMpris::Volume(const std::string& player, double delta) {
  if (m_actionDepth == 0) {
    m_players->AdjustVolume(player, delta);
    return;
  }
  if (player != m_volumePlayer) {
    // Another player within the same action: the first one's change is due now.
    if (!m_volumePlayer.empty() && m_volumeDelta != 0) m_players->AdjustVolume(m_volumePlayer, m_volumeDelta);
    m_volumePlayer = player;
    m_volumeDelta = 0;
  }
  m_volumeDelta += delta;
}

void WinampOnMpris::BeginAction() {
  ++m_actionDepth;
  m_players->BeginAction();
}

void WinampOnMpris::EndAction() {
  if (m_actionDepth == 0) return;
  // The steps are due when the action that sent them ends, also inside a larger one.
  if (!m_volumePlayer.empty() && m_volumeDelta != 0) m_players->AdjustVolume(m_volumePlayer, m_volumeDelta);
  m_volumePlayer.clear();
  m_volumeDelta = 0;
  --m_actionDepth;
  m_players->EndAction();
}

intptr_t WinampOnMpris::Message(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (window != kWindow) return 0;
  const std::string player = Player();
  if (player.empty()) return 0;
  if (message == kWmUser && lParam == kWinampIpcIsPlaying) {
    const std::string status = m_players->PlaybackStatus(player);
    return status == "Playing" ? 1 : status == "Paused" ? 3 : 0;
  }
  for (const Mapping& m : kMappings) {
    if (m.message != message || (message != kWmClose && m.value != wParam)) continue;
    switch (m.act) {
      case Act::Quit: m_players->Call(player, "Quit"); break;
      case Act::Stop: m_players->Call(player, "Stop"); break;
      case Act::Play: m_players->Call(player, "Play"); break;
      case Act::Toggle: Toggle(player); break;
      case Act::Next: m_players->Call(player, "Next"); break;
      case Act::Previous: m_players->Call(player, "Previous"); break;
      case Act::Louder: Volume(player, kVolumeStep); break;
      case Act::Quieter: Volume(player, -kVolumeStep); break;
      case Act::None: break;
    }
    return 1;
  }
  return 0;
}
