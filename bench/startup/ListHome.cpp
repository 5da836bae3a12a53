// orv-bench-listhome DIR N [WIDTH HEIGHT]: an orv data folder for the
// start-up comparison: a server list file of N servers (BenchRows.h) that
// orv loads at start, no fetch or refresh at start, the window at 0,0 in a
// fixed size, and the version mark of this build (no first-start questions).
//
// orv-bench-listhome --xqf DIR N [WIDTH HEIGHT]: the same servers for XQF, in
// its folder DIR (XDG_CONFIG_HOME/xqf): favourites, the cache of their last
// answers (as "srvinfo", to be gzipped) and a window of the same size; no
// refresh at start (XQF's default).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchList.h"
#include "core/ServerListFile.h"
#include "core/ServerTable.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "core/VersionText.h"
#include "platform/AtomicFile.h"
#include "platform/DatagramSocket.h"

namespace {

int WriteXqfFolder(const std::string& dir, int count, int width, int height) {
  std::string favorites = "[Favorites]\n", cache;
  for (int i = 0; i < count; ++i) {
    const std::string address = bench::ServerAddress(i) + ":" + std::to_string(bench::kServerPort);
    favorites += "HLS " + address + "\n";
    // Time of the last refresh, the server line (type, address, name, map,
    // slots, players, ping, retries), its rules, then an empty line.
    cache += "1797340612 1797340612\nHLS\t" + address + "\t" + bench::ServerName(i) + "\t\t" +
             std::to_string(bench::ServerMaxPlayers(i)) + "\t0\t0\t0\ngamedir=valve\n\n";
  }
  const std::string config = "[General]\nrefresh favorites=false\n\n[Main Window Geometry]\nheight=" +
                             std::to_string(height) + "\nwidth=" + std::to_string(width) +
                             "\npane1=120\npane2=" + std::to_string(height - 250) + "\npane3=184\n";
  for (const auto& [name, text] : {std::pair{"/favorites", favorites}, {"/srvinfo", cache}, {"/config", config}}) {
    if (SaveResult s = AtomicFile::Save(dir + name, text); !s) {
      std::fprintf(stderr, "listhome: %s\n", s.error.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool xqf = argc > 1 && std::string(argv[1]) == "--xqf";
  if (xqf) ++argv, --argc;
  if (argc < 3) {
    std::fprintf(stderr, "usage: orv-bench-listhome [--xqf] DIR N [WIDTH HEIGHT]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const int count = std::atoi(argv[2]);
  const int width = argc > 4 ? std::atoi(argv[3]) : 1100, height = argc > 4 ? std::atoi(argv[4]) : 800;
  if (xqf) return WriteXqfFolder(dir, count, width, height);
  setenv("ORV_HOME", dir.c_str(), 1);

  const std::string list = dir + "/orvslist1.cfg";
  if (SaveResult s = AtomicFile::Save(list, bench::ListFileImage(count), 0600); !s) {
    std::fprintf(stderr, "listhome: %s\n", s.error.c_str());
    return 1;
  }

  CSettingsRecord settings;
  settings.Load();
  settings.m_LastFiles[0] = list;
  settings.m_GetListOnStartup = 0;
  settings.m_WindowPos_x = 0;
  settings.m_WindowPos_y = 0;
  settings.m_WindowPos_cx = width;
  settings.m_WindowPos_cy = height;
  settings.m_isWindowMaximized = 0;
  if (SaveResult s = settings.Save(); !s) {
    std::fprintf(stderr, "listhome: %s\n", s.error.c_str());
    return 1;
  }
  WriteSettingInt("ORV_Version", static_cast<int>(kVersionMark), 1);
  return 0;
}
