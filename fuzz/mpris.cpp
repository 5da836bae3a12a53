// The music players' replies on the session bus, without a bus: the names
// on the bus, each player's playback state and its metadata entries, given
// to the functions the bus reader hands them to (ChooseMprisPlayer,
// MprisTitle) and seen through the music-player window the game session
// drives (WinampOnMpris), down to the in-game console line that shows the
// title. Checks that only a player name is ever chosen, that the state
// answer is one of the three the session knows, that the title is made of
// the players' own texts, and that the part of the console line taken from
// the title holds no ";", double quote, CR, LF or control byte.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/DesktopMessaging.h"
#include "platform/MprisPlayers.h"
#include "platform/WinampOnMpris.h"
#include "session/IngameControl.h"
#include "session/IngameText.h"

namespace {

constexpr char kPrefix[] = "org.mpris.MediaPlayer2.";

// What the bus said, read from the input: zero-separated fields, each led by
// a letter: "n" a name on the bus, "p" a player's name (the MPRIS prefix
// added), "s" the state of the name before it, "a"/"t" an artist or title
// entry (texts separated by byte 0x1E), anything else an entry of another key.
struct Replies {
  std::vector<std::string> names;
  std::map<std::string, std::string> states;
  std::vector<MprisMetadataEntry> metadata;
};

Replies Read(std::string_view input) {
  Replies r;
  size_t from = 0;
  while (from <= input.size()) {
    size_t end = input.find('\0', from);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view field = input.substr(from, end - from);
    from = end + 1;
    if (field.empty()) continue;
    const std::string rest(field.substr(1));
    switch (field[0]) {
      case 'n': r.names.push_back(rest); break;
      case 'p': r.names.push_back(kPrefix + rest); break;
      case 's': if (!r.names.empty()) r.states[r.names.back()] = rest; break;
      case 'a':
      case 't': {
        MprisMetadataEntry e{field[0] == 'a' ? "xesam:artist" : "xesam:title", {}};
        size_t at = 0;
        for (size_t sep; (sep = rest.find('\x1e', at)) != std::string::npos; at = sep + 1)
          e.texts.push_back(rest.substr(at, sep - at));
        e.texts.push_back(rest.substr(at));
        r.metadata.push_back(std::move(e));
        break;
      }
      default: r.metadata.push_back({rest, {}}); break;
    }
  }
  return r;
}

// The players as the bus reader presents them, fed from the replies.
class ReplayedPlayers final : public MusicPlayers {
 public:
  explicit ReplayedPlayers(const Replies& r) : m_r(r) {}
  std::string Choose() override {
    return ChooseMprisPlayer(m_r.names, [this](const std::string& p) { return PlaybackStatus(p); });
  }
  bool Exists(const std::string& player) override {
    for (const std::string& n : m_r.names)
      if (n == player) return true;
    return false;
  }
  std::string PlaybackStatus(const std::string& player) override {
    auto it = m_r.states.find(player);
    return it == m_r.states.end() ? std::string() : it->second;
  }
  bool Call(const std::string&, const std::string&) override { return true; }
  bool AdjustVolume(const std::string&, double) override { return true; }
  std::string Title(const std::string&) override { return MprisTitle(m_r.metadata); }

 private:
  const Replies& m_r;
};

bool ConsoleSafe(const std::string& text) {
  for (unsigned char c : text)
    if (c == ';' || c == '"' || c < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Replies replies = Read(std::string_view(reinterpret_cast<const char*>(data), size));
  ReplayedPlayers players(replies);
  const std::string chosen = players.Choose();
  Check(chosen.empty() || (chosen.rfind(kPrefix, 0) == 0 && players.Exists(chosen)));
  bool anyPlayer = false;
  // A player that cannot say its state counts as none.
  for (const std::string& n : replies.names) anyPlayer |= n.rfind(kPrefix, 0) == 0 && !players.PlaybackStatus(n).empty();
  Check(chosen.empty() != anyPlayer);

  // The title: the players' own texts and the separators between them.
  const std::string title = MprisTitle(replies.metadata);
  size_t texts = 0, pieces = 0;
  for (const MprisMetadataEntry& e : replies.metadata)
    for (const std::string& t : e.texts) texts += t.size(), ++pieces;
  Check(title.size() <= texts + 2 * pieces + 3);
  std::string bytes = ", -";
  for (const MprisMetadataEntry& e : replies.metadata)
    for (const std::string& t : e.texts) bytes += t;
  Check(title.find_first_not_of(bytes) == std::string::npos);

  WinampOnMpris winamp(std::make_unique<ReplayedPlayers>(replies));
  const std::optional<DesktopWindow> window = winamp.Window();
  Check(window.has_value() == anyPlayer);
  if (!window) return 0;
  Check(window->id == WinampOnMpris::kWindow && window->className == "Winamp v2.x");
  Check(window->title == (title.empty() ? "Winamp" : title + " - Winamp"));
  const intptr_t state = winamp.Message(WinampOnMpris::kWindow, kWmUser, 0, kWinampIpcIsPlaying);
  const std::string status = players.PlaybackStatus(chosen);
  Check(state == (status == "Playing" ? 1 : status == "Paused" ? 3 : 0));

  // The in-game line that shows the title.
  const std::string shown = WinampShownTitle(winamp.Text(WinampOnMpris::kWindow));
  Check(title.rfind(shown, 0) == 0);
  const std::string line = "echo [ORV] WinAmp title: " + ConsoleSafeText(shown);
  Check(ConsoleSafe(line.substr(25)) && line.size() == 25 + shown.size());
  (void)WinampComparableTitle(shown);
  return 0;
}
