#include "support/FakeMprisPlayer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>

extern char** environ;

namespace {

constexpr const char* kConfig =
    "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
    "<busconfig><type>session</type><listen>unix:dir=%s</listen><auth>EXTERNAL</auth>\n"
    "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
    "<allow own=\"*\"/></policy></busconfig>\n";

FakeMprisPlayer* Self(void* userdata) { return static_cast<FakeMprisPlayer*>(userdata); }

int Method(sd_bus_message* m, void* userdata, sd_bus_error*) {
  FakeMprisPlayer* p = Self(userdata);
  const std::string member = sd_bus_message_get_member(m);
  {
    std::lock_guard<std::mutex> lock(p->mutex);
    if (member == "Play") p->status = "Playing";
    else if (member == "Pause") p->status = "Paused";
    else if (member == "Stop") p->status = "Stopped";
    else if (member == "PlayPause") p->status = p->status == "Playing" ? "Paused" : "Playing";
  }
  p->Record(member);
  return sd_bus_reply_method_return(m, "");
}

// Takes every method call addressed to the player and never replies.
int Swallow(sd_bus_message* m, void* userdata, sd_bus_error*) {
  if (!sd_bus_message_is_method_call(m, nullptr, nullptr)) return 0;
  const char* member = sd_bus_message_get_member(m);
  Self(userdata)->Record(member ? member : "");
  return 1;
}

int GetStatus(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*) {
  FakeMprisPlayer* p = Self(userdata);
  std::lock_guard<std::mutex> lock(p->mutex);
  return sd_bus_message_append(reply, "s", p->status.c_str());
}

int GetVolume(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*) {
  FakeMprisPlayer* p = Self(userdata);
  std::lock_guard<std::mutex> lock(p->mutex);
  return sd_bus_message_append(reply, "d", p->volume);
}

int SetVolume(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void* userdata, sd_bus_error*) {
  FakeMprisPlayer* p = Self(userdata);
  double v = 0;
  int rc = sd_bus_message_read(value, "d", &v);
  if (rc < 0) return rc;
  {
    std::lock_guard<std::mutex> lock(p->mutex);
    p->volume = v;
  }
  char text[64];
  std::snprintf(text, sizeof text, "Volume %.2f", v);
  p->Record(text);
  return 1;
}

int GetMetadata(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
                sd_bus_error*) {
  FakeMprisPlayer* p = Self(userdata);
  std::lock_guard<std::mutex> lock(p->mutex);
  const char* artists[] = {p->artist.c_str(), nullptr};
  int rc = sd_bus_message_open_container(reply, 'a', "{sv}");
  if (rc >= 0) rc = sd_bus_message_append(reply, "{sv}", "xesam:title", "s", p->title.c_str());
  if (rc >= 0) rc = sd_bus_message_append(reply, "{sv}", "mpris:length", "x", int64_t(1000));
  if (rc >= 0 && !p->artist.empty()) {
    rc = sd_bus_message_open_container(reply, 'e', "sv");
    if (rc >= 0) rc = sd_bus_message_append(reply, "s", "xesam:artist");
    if (rc >= 0) rc = sd_bus_message_open_container(reply, 'v', "as");
    if (rc >= 0) rc = sd_bus_message_append_strv(reply, const_cast<char**>(artists));
    if (rc >= 0) rc = sd_bus_message_close_container(reply);
    if (rc >= 0) rc = sd_bus_message_close_container(reply);
  }
  if (rc >= 0) rc = sd_bus_message_close_container(reply);
  return rc;
}

const sd_bus_vtable kRootVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Quit", "", "", Method, 0),
    SD_BUS_VTABLE_END,
};

const sd_bus_vtable kPlayerVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Play", "", "", Method, 0),
    SD_BUS_METHOD("Pause", "", "", Method, 0),
    SD_BUS_METHOD("PlayPause", "", "", Method, 0),
    SD_BUS_METHOD("Stop", "", "", Method, 0),
    SD_BUS_METHOD("Next", "", "", Method, 0),
    SD_BUS_METHOD("Previous", "", "", Method, 0),
    SD_BUS_PROPERTY("PlaybackStatus", "s", GetStatus, 0, 0),
    SD_BUS_WRITABLE_PROPERTY("Volume", "d", GetVolume, SetVolume, 0, 0),
    SD_BUS_PROPERTY("Metadata", "a{sv}", GetMetadata, 0, 0),
    SD_BUS_VTABLE_END,
};

}  // namespace

PrivateBus::PrivateBus(const std::string& folder) {
  const std::string config = folder + "/bus.conf";
  {
    char text[2048];
    std::snprintf(text, sizeof text, kConfig, folder.c_str());
    std::ofstream(config) << text;
  }
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const std::string configArg = "--config-file=" + config;
  const char* argv[] = {"dbus-daemon", configArg.c_str(), "--nofork", "--nopidfile", "--print-address=1", nullptr};
  const int rc = posix_spawnp(&m_pid, "dbus-daemon", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (rc != 0) {
    m_pid = -1;
    ::close(out[0]);
    return;
  }
  // The address comes as the first line; the daemon prints it once ready.
  std::string line;
  char c = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(out[0]);
  m_address = line;
}

PrivateBus::~PrivateBus() {
  if (m_pid > 0) {
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
  }
}

FakeMprisPlayer::FakeMprisPlayer(const std::string& address, const std::string& name, const std::string& s,
                                 Answers answers)
    : status(s), m_answers(answers) {
  m_thread = std::thread([this, address, name] { Run(address, name); });
  for (int i = 0; i < 500 && !m_ready && !m_failed; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

FakeMprisPlayer::~FakeMprisPlayer() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
}

void FakeMprisPlayer::Record(const std::string& call) {
  std::lock_guard<std::mutex> lock(mutex);
  calls.push_back(call);
}

std::vector<std::string> FakeMprisPlayer::Calls() const {
  std::lock_guard<std::mutex> lock(const_cast<std::mutex&>(mutex));
  return calls;
}

std::string FakeMprisPlayer::Status() const {
  std::lock_guard<std::mutex> lock(const_cast<std::mutex&>(mutex));
  return status;
}

double FakeMprisPlayer::Volume() const {
  std::lock_guard<std::mutex> lock(const_cast<std::mutex&>(mutex));
  return volume;
}

void FakeMprisPlayer::SetTrack(const std::string& a, const std::string& t) {
  std::lock_guard<std::mutex> lock(mutex);
  artist = a;
  title = t;
}

void FakeMprisPlayer::Run(std::string address, std::string name) {
  sd_bus* bus = nullptr;
  sd_bus_slot* root = nullptr;
  sd_bus_slot* player = nullptr;
  const std::string busName = "org.mpris.MediaPlayer2." + name;
  bool ok = sd_bus_new(&bus) >= 0 && sd_bus_set_address(bus, address.c_str()) >= 0 &&
            sd_bus_set_bus_client(bus, 1) >= 0 && sd_bus_start(bus) >= 0;
  if (ok && m_answers == Answers::Never)
    ok = sd_bus_add_filter(bus, &root, Swallow, this) >= 0;
  else if (ok)
    ok = sd_bus_add_object_vtable(bus, &root, "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2", kRootVtable,
                                  this) >= 0 &&
         sd_bus_add_object_vtable(bus, &player, "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player",
                                  kPlayerVtable, this) >= 0;
  ok = ok && sd_bus_request_name(bus, busName.c_str(), 0) >= 0;
  if (!ok) {
    m_failed = true;
  } else {
    m_ready = true;
    // Bounded: the owner stops it, and it never outlives a minute.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!m_stop && std::chrono::steady_clock::now() < deadline) {
      int r = sd_bus_process(bus, nullptr);
      if (r < 0) break;
      if (r > 0) continue;
      sd_bus_wait(bus, 50'000);
    }
  }
  sd_bus_slot_unref(player);
  sd_bus_slot_unref(root);
  sd_bus_flush_close_unref(bus);
}
