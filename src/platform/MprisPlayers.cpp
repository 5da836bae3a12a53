#include "platform/MprisPlayers.h"

#include "platform/DynamicLibrary.h"

#include <systemd/sd-bus.h>

#include <cstdlib>
#include <set>
#include <vector>

namespace {

constexpr const char* kPrefix = "org.mpris.MediaPlayer2.";
constexpr const char* kPath = "/org/mpris/MediaPlayer2";
constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";

// The sd-bus functions the players are asked through.
#define ORV_SD_BUS_FUNCTIONS(X)     \
  X(sd_bus_open_user)               \
  X(sd_bus_new)                     \
  X(sd_bus_set_address)             \
  X(sd_bus_set_bus_client)          \
  X(sd_bus_start)                   \
  X(sd_bus_set_method_call_timeout) \
  X(sd_bus_unref)                   \
  X(sd_bus_flush_close_unref)       \
  X(sd_bus_call_method)             \
  X(sd_bus_get_property)            \
  X(sd_bus_get_property_string)     \
  X(sd_bus_get_property_trivial)    \
  X(sd_bus_set_property)            \
  X(sd_bus_error_free)              \
  X(sd_bus_message_unref)           \
  X(sd_bus_message_peek_type)       \
  X(sd_bus_message_enter_container) \
  X(sd_bus_message_exit_container)  \
  X(sd_bus_message_read)            \
  X(sd_bus_message_read_strv)       \
  X(sd_bus_message_skip)

// libsystemd, opened when the first player is looked for.
struct SdBusApi : LibraryTable {
  std::string Bind(DynamicLibrary& library) {
    ORV_SD_BUS_FUNCTIONS(ORV_LIBRARY_BIND)
    return library.Error();
  }
  ORV_SD_BUS_FUNCTIONS(ORV_LIBRARY_POINTER)
};

class Error {
 public:
  explicit Error(const SdBusApi& sd) : m_sd(sd) {}
  ~Error() { m_sd.sd_bus_error_free(&e); }
  sd_bus_error e = SD_BUS_ERROR_NULL;

 private:
  const SdBusApi& m_sd;
};

class Message {
 public:
  explicit Message(const SdBusApi& sd) : m_sd(sd) {}
  ~Message() { m_sd.sd_bus_message_unref(m); }
  sd_bus_message* m = nullptr;

 private:
  const SdBusApi& m_sd;
};

// The texts of a variant holding a string or a list of strings; anything
// else is skipped.
std::vector<std::string> ReadTextVariant(const SdBusApi& sd, sd_bus_message* m) {
  const char* contents = nullptr;
  char type = 0;
  if (sd.sd_bus_message_peek_type(m, &type, &contents) < 0 || type != 'v' || !contents) return {};
  std::vector<std::string> out;
  if (std::string(contents) == "s") {
    const char* s = nullptr;
    if (sd.sd_bus_message_enter_container(m, 'v', "s") >= 0 && sd.sd_bus_message_read(m, "s", &s) >= 0 && s)
      out.emplace_back(s);
    sd.sd_bus_message_exit_container(m);
  } else if (std::string(contents) == "as") {
    if (sd.sd_bus_message_enter_container(m, 'v', "as") >= 0) {
      char** list = nullptr;
      if (sd.sd_bus_message_read_strv(m, &list) >= 0 && list) {
        for (char** p = list; *p; ++p) {
          out.emplace_back(*p);
          std::free(*p);
        }
        std::free(list);
      }
      sd.sd_bus_message_exit_container(m);
    }
  } else {
    sd.sd_bus_message_skip(m, "v");
  }
  return out;
}

class MprisPlayers final : public MusicPlayers {
 public:
  MprisPlayers(std::string address, int callTimeoutMs, const char* library)
      : m_address(std::move(address)), m_timeoutMs(callTimeoutMs), m_library(library) {}
  ~MprisPlayers() override {
    if (m_bus) m_sd->sd_bus_flush_close_unref(m_bus);
  }

  std::string Choose() override {
    sd_bus* bus = Bus();
    if (!bus) return {};
    Error err(*m_sd);
    Message reply(*m_sd);
    if (m_sd->sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                 "ListNames", &err.e, &reply.m, "") < 0)
      return {};
    char** names = nullptr;
    if (m_sd->sd_bus_message_read_strv(reply.m, &names) < 0 || !names) return {};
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
    Error err(*m_sd);
    Message reply(*m_sd);
    int has = 0;
    return m_sd->sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "NameHasOwner", &err.e, &reply.m, "s", player.c_str()) >= 0 &&
           m_sd->sd_bus_message_read(reply.m, "b", &has) >= 0 && has;
  }

  std::string PlaybackStatus(const std::string& player) override {
    sd_bus* bus = Bus();
    if (!bus || Silent(player)) return {};
    Error err(*m_sd);
    char* value = nullptr;
    if (Failed(player, m_sd->sd_bus_get_property_string(bus, player.c_str(), kPath, kPlayerInterface, "PlaybackStatus",
                                                        &err.e, &value)))
      return {};
    std::string out = value ? value : "";
    std::free(value);
    return out;
  }

  bool Call(const std::string& player, const std::string& method) override {
    sd_bus* bus = Bus();
    if (!bus || Silent(player)) return false;
    Error err(*m_sd);
    const char* interface = method == "Quit" ? kRootInterface : kPlayerInterface;
    return !Failed(
        player, m_sd->sd_bus_call_method(bus, player.c_str(), kPath, interface, method.c_str(), &err.e, nullptr, ""));
  }

  bool AdjustVolume(const std::string& player, double delta) override {
    sd_bus* bus = Bus();
    if (!bus || Silent(player)) return false;
    Error err(*m_sd);
    double volume = 0;
    if (Failed(player, m_sd->sd_bus_get_property_trivial(bus, player.c_str(), kPath, kPlayerInterface, "Volume", &err.e,
                                                         'd', &volume)))
      return false;
    volume += delta;
    if (volume < 0) volume = 0;
    if (volume > 1) volume = 1;
    Error err2(*m_sd);
    return !Failed(player, m_sd->sd_bus_set_property(bus, player.c_str(), kPath, kPlayerInterface, "Volume", &err2.e,
                                                     "d", volume));
  }

  std::string Title(const std::string& player) override {
    sd_bus* bus = Bus();
    if (!bus || Silent(player)) return {};
    Error err(*m_sd);
    Message reply(*m_sd);
    if (Failed(player, m_sd->sd_bus_get_property(bus, player.c_str(), kPath, kPlayerInterface, "Metadata", &err.e,
                                                 &reply.m, "a{sv}")))
      return {};
    std::vector<MprisMetadataEntry> metadata;
    if (m_sd->sd_bus_message_enter_container(reply.m, 'a', "{sv}") < 0) return {};
    while (m_sd->sd_bus_message_enter_container(reply.m, 'e', "sv") > 0) {
      const char* key = nullptr;
      if (m_sd->sd_bus_message_read(reply.m, "s", &key) < 0 || !key) break;
      MprisMetadataEntry entry{key, {}};
      if (entry.key == "xesam:artist" || entry.key == "xesam:title") entry.texts = ReadTextVariant(*m_sd, reply.m);
      else m_sd->sd_bus_message_skip(reply.m, "v");
      metadata.push_back(std::move(entry));
      m_sd->sd_bus_message_exit_container(reply.m);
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
    // Without the library there is no bus, and so never a player.
    const SdBusApi& sd = LoadedLibrary<SdBusApi>(m_library);
    if (!sd.error.empty()) return nullptr;
    m_sd = &sd;
    sd_bus* bus = nullptr;
    int rc = 0;
    if (m_address.empty()) {
      rc = m_sd->sd_bus_open_user(&bus);
    } else {
      rc = m_sd->sd_bus_new(&bus);
      if (rc >= 0) rc = m_sd->sd_bus_set_address(bus, m_address.c_str());
      if (rc >= 0) rc = m_sd->sd_bus_set_bus_client(bus, 1);
      if (rc >= 0) rc = m_sd->sd_bus_start(bus);
    }
    if (rc < 0) {
      m_sd->sd_bus_unref(bus);
      return nullptr;
    }
    m_sd->sd_bus_set_method_call_timeout(bus, static_cast<uint64_t>(m_timeoutMs) * 1000);
    m_bus = bus;
    return m_bus;
  }

  std::string m_address;
  int m_timeoutMs;
  const char* m_library;
  const SdBusApi* m_sd = nullptr;  // once the library is loaded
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

std::unique_ptr<MusicPlayers> MakeMprisPlayers(const std::string& address, int callTimeoutMs, const char* library) {
  return std::make_unique<MprisPlayers>(address, callTimeoutMs, library ? library : kSystemdLibrary);
}
