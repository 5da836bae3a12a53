#include <cstdio>
#include <cstdlib>

#include "common/Probe.h"
#include "mainwin/MainLayout.h"

// orv-probe layout WxH --view N [--cx RCON,SERVER,PLAYER] [--panel] [--statusbar H]
// [--no-sheet]: the main window's rectangles for a client area of W x H.
static int Run(const ProbeArgs& argsIn) {
  ProbeArgs args = argsIn;
  MainLayoutInput in;
  std::string value;
  if (TakeOption(args, "--view", value)) in.view = static_cast<int>(std::strtol(value.c_str(), nullptr, 0));
  if (TakeOption(args, "--cx", value) &&
      std::sscanf(value.c_str(), "%d,%d,%d", &in.cxRcon, &in.cxServer, &in.cxPlayer) != 3) {
    JsonLine().Str("error", "--cx takes RCON,SERVER,PLAYER").Print();
    return 2;
  }
  if (TakeOption(args, "--statusbar", value)) in.statusBarHeight = std::atoi(value.c_str());
  in.panelShown = TakeFlag(args, "--panel");
  in.rconSheet = !TakeFlag(args, "--no-sheet");
  if (args.size() != 1 || std::sscanf(args[0].c_str(), "%dx%d", &in.width, &in.height) != 2 || in.width <= 0 ||
      in.height <= 0) {
    JsonLine().Str("error", "usage: layout WxH --view N [--cx RCON,SERVER,PLAYER] [--panel]").Print();
    return 2;
  }
  std::printf("%s\n", MainLayoutJson(ComputeMainLayout(in)).c_str());
  return 0;
}
static ProbeCommand reg("layout",
                        "layout WxH --view N [--cx R,S,P] [--panel] [--statusbar H] [--no-sheet]  main window "
                        "rectangles",
                        Run);
