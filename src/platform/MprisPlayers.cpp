#include "platform/MprisPlayers.h"

#include <systemd/sd-bus.h>

#include <cstdlib>
#include <set>
#include <vector>

namespace {

constexpr const char* kPrefix = "org.mpris.MediaPlayer2.";
constexpr const char* kPath = "/org/mpris/MediaPlayer2";
constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";

class Error {
 public:
  ~Error() { sd_bus_error_free(&e); }
  sd_bus_error e = SD_BUS_ERROR_NULL;
};

class Message {
 public:
  ~Message() { sd_bus_message_unref(m); }
  sd_bus_message* m = nullptr;
};

// The texts of a variant holding a string or a list of strings; anything
// else is skipped.
std::vector<std::string> ReadTextVariant(sd_bus_message* m) {
  const char* contents = nullptr;
  char type = 0;
  if (sd_bus_message_peek_type(m, &type, &contents) < 0 || type != 'v' || !contents) return {};
  std::vector<std::string> out;
  if (std::string(contents) == "s") {
    const char* s = nullptr;
    if (sd_bus_message_enter_container(m, 'v', "s") >= 0 && sd_bus_message_read(m, "s", &s) >= 0 && s)
      out.emplace_back(s);
    sd_bus_message_exit_container(m);
  } else if (std::string(contents) == "as") {
    if (sd_bus_message_enter_container(m, 'v', "as") >= 0) {
      char** list = nullptr;
      if (sd_bus_message_read_strv(m, &list) >= 0 && list) {
        for (char** p = list; *p; ++p) {
          out.emplace_back(*p);
          std::free(*p);
        }
        std::free(list);
      }
      sd_bus_message_exit_container(m);
    }
  } else {
    sd_bus_message_skip(m, "v");
  }
  return out;
}

class MprisPlayers final : public MusicPlayers {
 public:
  MprisPlayers(std::string address, int callTimeoutMs) : m_address(std::move(address)), m_timeoutMs(callTimeoutMs) {}
  ~MprisPlayers() override { sd_bus_flush_close_unref(m_bus); }

  std::string Choose() override {
    sd_bus* bus = Bus();
    if (!bus) return {};
    Error err;
    Message reply;
    if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames",
                           &err.e, &reply.m, "") < 0)
      return {};
    char** names = nullptr;
    if (sd_bus_message_read_strv(reply.m, &names) < 0 || !names) return {};
    std::vector<std::string> busNames;
    for (char** p = names; *p; ++p) {
      if (!Silent(*p)) busNames.emplace_back(*p);
      std::free(*p);
    }
    std::free(names);
    return ChooseMprisPlayer(busNames, [this](const std::string& player) { return PlaybackStatus(player); });
  }

  bool Exists(const std::string& player) override {
    sd_bus* bus = Bus();
    if (!bus || player.empty() || Silent(player)) return false;
    Error err;
    Message reply;
    int has = 0;
    return sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                              "NameHasOwner", &err.e, &reply.m, "s", player.c_str()) >= 0 &&
           sd_bus_message_read(reply.m, "b", &has) >= 0 && has;
  }

  std::string PlaybackStatus(const std::string& player) override {
    sd_bus* bus = Bus();
    if (!bus || Silent(player)) return {};
    Error err;
    char* value = nullptr;
    if (Failed(player, sd_bus_get_property_string(bus, player.c_str(), kPath, kPlayerInterface, "PlaybackStatus",
                                                  &err.e, &value)))
      return {};
    std::string out = value ? value : "";
    std::free(value);
    return out;
  }

  bool Call(const std::string& player, const std::string& method) override {
    sd_bus* bus = Bus();
    if (!bus || Silent(player)) return false;
    Error err;
    const char* interface = method == "Quit" ? kRootInterface : kPlayerInterface;
    return !Failed(player,
                   sd_bus_call_method(bus, player.c_str(), kPath, interface, method.c_str(), &err.e, nullptr, ""));
  }

  bool AdjustVolume(const std::string& player, double delta) override {
    sd_bus* bus = Bus();
    if (!bus || Silent(player)) return false;
    Error err;
    double volume = 0;
    if (Failed(player,
               sd_bus_get_property_trivial(bus, player.c_str(), kPath, kPlayerInterface, "Volume", &err.e, 'd', &volume)))
      return false;
    volume += delta;
    if (volume < 0) volume = 0;
    if (volume > 1) volume = 1;
    Error err2;
    return !Failed(player,
                   sd_bus_set_property(bus, player.c_str(), kPath, kPlayerInterface, "Volume", &err2.e, "d", volume));
  }

  std::string Title(const std::string& player) override {
    sd_bus* bus = Bus();
    if (!bus || Silent(player)) return {};
    Error err;
    Message reply;
    if (Failed(player,
               sd_bus_get_property(bus, player.c_str(), kPath, kPlayerInterface, "Metadata", &err.e, &reply.m, "a{sv}")))
      return {};
    std::vector<MprisMetadataEntry> metadata;
    if (sd_bus_message_enter_container(reply.m, 'a', "{sv}") < 0) return {};
    while (sd_bus_message_enter_container(reply.m, 'e', "sv") > 0) {
      const char* key = nullptr;
      if (sd_bus_message_read(reply.m, "s", &key) < 0 || !key) break;
      MprisMetadataEntry entry{key, {}};
      if (entry.key == "xesam:artist" || entry.key == "xesam:title") entry.texts = ReadTextVariant(reply.m);
      else sd_bus_message_skip(reply.m, "v");
      metadata.push_back(std::move(entry));
      sd_bus_message_exit_container(reply.m);
    }
    return MprisTitle(metadata);
  }

  void BeginAction() override { ++m_actionDepth; }
  void EndAction() override {
    if (m_actionDepth > 0 && --m_actionDepth == 0) m_silent.clear();
  }

 private:
  bool Silent(const std::string& player) const { return m_silent.count(player) != 0; }
  // True when `rc` is a failure; inside an action the player then counts as absent.
  bool Failed(const std::string& player, int rc) {
    if (rc >= 0) return false;
    if (m_actionDepth > 0) m_silent.insert(player);
    return true;
  }

  sd_bus* Bus() {
    if (m_bus || m_tried) return m_bus;
    m_tried = true;
    sd_bus* bus = nullptr;
    int rc = 0;
    if (m_address.empty()) {
      rc = sd_bus_open_user(&bus);
    } else {
      rc = sd_bus_new(&bus);
      if (rc >= 0) rc = sd_bus_set_address(bus, m_address.c_str());
      if (rc >= 0) rc = sd_bus_set_bus_client(bus, 1);
      if (rc >= 0) rc = sd_bus_start(bus);
    }
    if (rc < 0) {
      sd_bus_unref(bus);
      return nullptr;
    }
    sd_bus_set_method_call_timeout(bus, static_cast<uint64_t>(m_timeoutMs) * 1000);
    m_bus = bus;
    return m_bus;
  }

  std::string m_address;
  int m_timeoutMs;
  sd_bus* m_bus = nullptr;
  bool m_tried = false;
  int m_actionDepth = 0;
  std::set<std::string> m_silent;  // failed during the current action
};

}  // namespace

std::string MprisTitle(const std::vector<MprisMetadataEntry>& metadata) {
  std::string artist, title;
  for (const MprisMetadataEntry& e : metadata) {
    std::string* into = e.key == "xesam:artist" ? &artist : e.key == "xesam:title" ? &title : nullptr;
    if (!into) continue;
    into->clear();
    for (const std::string& text : e.texts) {
      if (!into->empty()) *into += ", ";
      *into += text;
    }
  }
  if (title.empty()) return artist;
  return artist.empty() ? title : artist + " - " + title;
}

std::string ChooseMprisPlayer(const std::vector<std::string>& busNames,
                              const std::function<std::string(const std::string&)>& status) {
  std::string first;
  for (const std::string& name : busNames) {
    if (name.rfind(kPrefix, 0) != 0) continue;
    const std::string state = status(name);
    if (state == "Playing") return name;
    if (first.empty() && !state.empty()) first = name;
  }
  return first;
}

std::unique_ptr<MusicPlayers> MakeMprisPlayers(const std::string& address, int callTimeoutMs) {
  return std::make_unique<MprisPlayers>(address, callTimeoutMs);
}
