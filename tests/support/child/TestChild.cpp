// Small program the process tests start (often as a copy named like "x.exe").
//   sleep MS          sleeps, then exits 0
//   exit N            exits with code N
//   report FILE ...   writes its folder, arguments and open descriptors to FILE
//   setuid UID MS     becomes user UID (needs root), then sleeps
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

static void Sleep(const char* ms) { std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(ms))); }

static int Report(const char* file, int argc, char** argv) {
  std::string text;
  char cwd[4096];
  text += std::string("cwd=") + (getcwd(cwd, sizeof cwd) ? cwd : "?") + "\n";
  for (int i = 0; i < argc; ++i) text += std::string("arg=") + argv[i] + "\n";
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return 2;
  while (dirent* e = readdir(dir)) {
    int fd = std::atoi(e->d_name);
    if (e->d_name[0] == '.' || fd <= 2 || fd == dirfd(dir)) continue;
    char target[4096] = "";
    std::string link = std::string("/proc/self/fd/") + e->d_name;
    ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    if (n > 0) target[n] = 0;
    text += std::string("fd=") + e->d_name + " " + target + "\n";
  }
  closedir(dir);
  // Written under another name and renamed, so a reader never sees half of it.
  std::string tmp = std::string(file) + ".part";
  FILE* f = std::fopen(tmp.c_str(), "w");
  if (!f) return 2;
  std::fputs(text.c_str(), f);
  std::fclose(f);
  return std::rename(tmp.c_str(), file) == 0 ? 0 : 2;
}

int main(int argc, char** argv) {
  if (argc >= 3 && !std::strcmp(argv[1], "sleep")) {
    Sleep(argv[2]);
    return 0;
  }
  if (argc >= 3 && !std::strcmp(argv[1], "exit")) return std::atoi(argv[2]);
  if (argc >= 3 && !std::strcmp(argv[1], "report")) return Report(argv[2], argc, argv);
  if (argc >= 4 && !std::strcmp(argv[1], "setuid")) {
    if (setuid(uid_t(std::atol(argv[2]))) != 0) return 3;
    Sleep(argv[3]);
    return 0;
  }
  std::fprintf(stderr, "usage: %s sleep MS | exit N | report FILE ... | setuid UID MS\n", argv[0]);
  return 64;
}
