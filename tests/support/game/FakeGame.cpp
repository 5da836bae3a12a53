// Stand-in for a game client and for the user's tools in the launch tests.
// Named "*tool*": appends one line with its arguments (tab-separated) to
// $ORV_FAKE_TOOL_LOG and exits, after $ORV_FAKE_TOOL_SLEEP ms when set.
// Otherwise a game: writes $ORV_FAKE_GAME_REPORT (working folder, arguments,
// every file below the folder with its bytes), then runs until the file
// $ORV_FAKE_GAME_STOP appears or SIGTERM comes, for at most 30 s.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

static volatile sig_atomic_t g_stop = 0;
static void OnTerm(int) { g_stop = 1; }

static void WriteAtomically(const std::string& path, const std::string& text) {
  std::string tmp = path + ".part";
  { std::ofstream(tmp, std::ios::binary) << text; }
  std::rename(tmp.c_str(), path.c_str());
}

static int Tool(int argc, char** argv) {
  const char* log = std::getenv("ORV_FAKE_TOOL_LOG");
  if (log) {
    std::string line = fs::path(argv[0]).filename().string();
    for (int i = 1; i < argc; ++i) line += std::string("\t") + argv[i];
    std::ofstream(log, std::ios::app) << line << "\n";
  }
  if (const char* ms = std::getenv("ORV_FAKE_TOOL_SLEEP"))
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(ms)));
  return 0;
}

int main(int argc, char** argv) {
  if (std::strstr(fs::path(argv[0]).filename().c_str(), "tool")) return Tool(argc, argv);
  signal(SIGTERM, OnTerm);
  std::string text = "cwd=" + fs::current_path().string() + "\n";
  for (int i = 1; i < argc; ++i) text += std::string("arg=") + argv[i] + "\n";
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(".", ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    text += "file=" + it->path().lexically_relative(".").string() + " " + std::to_string(bytes.str().size()) + "\n" +
            bytes.str() + "\n";
  }
  if (const char* report = std::getenv("ORV_FAKE_GAME_REPORT")) WriteAtomically(report, text);
  const char* stop = std::getenv("ORV_FAKE_GAME_STOP");
  for (int i = 0; i < 3000 && !g_stop; ++i) {
    if (stop && fs::exists(stop)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}
