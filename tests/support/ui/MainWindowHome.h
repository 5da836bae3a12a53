#pragma once
// What the main-window tests share: a data folder of their own for one test and
// the window's options with a scripted prompt, a scripted resolver and a
// loopback local address.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/DatagramSocket.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/AtomicFile.h"
#include "support/TempDir.h"

// orv.ini of a program that has run before: no first-start questions, no automatic ping.
inline const std::string kRunBeforeIni = "[orv]\nORV_Version=16843011\nAutoPing=0\n";

struct DataHome {
  TempDir dir;
  // With an orv.ini text the folder holds that file; without, it is a first start.
  explicit DataHome(const std::string& ini = {}) {
    setenv("ORV_HOME", dir.Path().c_str(), 1);
    if (!ini.empty()) AtomicFile::Save(File("orv.ini"), ini);
  }
  ~DataHome() { unsetenv("ORV_HOME"); }
  std::string File(const char* name) const { return dir.Path() + "/" + name; }
  bool Has(const char* name) const {
    struct stat st{};
    return stat(File(name).c_str(), &st) == 0;
  }
};

inline CMainDlg::Options LoopbackOptions(Prompt* prompt, Resolver& resolver) {
  CMainDlg::Options o;
  o.prompt = prompt;
  o.resolver = &resolver;
  o.localAddr = PackIPv4(127, 0, 0, 1);
  // The About window would wait for a click: the scripted prompt records it
  // as a box captioned "About Orvane" (tests of the window itself clear this).
  o.showAbout = [prompt] {
    if (prompt) prompt->Message("Orvane", "About Orvane", PromptIcon::Information);
  };
  // The options window would wait for OK: it is left out (tests of it clear this).
  o.showOptions = [](int) { return false; };
  return o;
}

// The same without the 100-ms timer: the test drives the window itself.
inline CMainDlg::Options TimerlessOptions(Prompt* prompt, Resolver& resolver) {
  CMainDlg::Options o = LoopbackOptions(prompt, resolver);
  o.startTimer = false;
  return o;
}
