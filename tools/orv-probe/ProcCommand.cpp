#include <cstdio>

#include "common/Probe.h"
#include "platform/ProcessHelper.h"

// orv-probe proc: the process helper as orv uses it.
//   proc find NAME     every running process that NAME matches, then a count
//   proc windows       the top-level windows of the X display
//   proc parse LINE    how a tool's command line splits into folder, program, arguments
namespace {

int Find(CProcessHelper& helper, const std::string& name) {
  int count = 0;
  int first = 0;
  // Bounded: at most as many rounds as matching processes (and never more than 4096).
  for (int n = 1; n <= 4096; ++n) {
    int pid = helper.FindProcess(name, n);
    if (pid == 0) break;
    if (n == 1) first = pid;
    ++count;
    ProcessInfo info;
    JsonLine line;
    line.Int("pid", pid);
    if (ReadProcess(pid, info)) line.Str("path", info.path).Str("argv0", info.argv0).Str("name", info.name);
    line.Print();
  }
  JsonLine().Str("find", name).Int("count", count).Int("pid", first).Print();
  return 0;
}

int Windows(CProcessHelper& helper, WindowSystem& windows) {
  std::vector<WindowInfo> all = windows.TopLevelWindows();
  for (const WindowInfo& w : all) {
    JsonLine()
        .Int("window", int64_t(w.id))
        .Int("pid", w.pid)
        .Str("title", w.title)
        .Str("instance", w.instanceName)
        .Str("class", w.className)
        .Bool("owned", w.owned)
        .Bool("minimised", windows.IsMinimised(w.id))
        .Bool("main", w.pid > 0 && helper.FindMainWindow(w.pid) == w.id)
        .Print();
  }
  JsonLine().Int("windows", int64_t(all.size())).Print();
  return 0;
}

int Parse(CProcessHelper& helper, const std::string& line) {
  std::string folder, program;
  std::vector<std::string> args;
  int ok = helper.ParseCommandLine(line, folder, program, args);
  std::vector<std::string> quoted;
  for (const std::string& a : args) quoted.push_back(JsonQuote(a));
  JsonLine().Bool("ok", ok == 1).Str("folder", folder).Str("program", program).Raw("args", JsonArray(quoted)).Print();
  return ok == 1 ? 0 : 1;
}

int Run(const ProbeArgs& args) {
  std::unique_ptr<WindowSystem> windows = MakeX11WindowSystem();
  CProcessHelper helper(LinuxProcessSpawner::Instance(), *windows);
  if (args.size() == 2 && args[0] == "find") return Find(helper, args[1]);
  if (args.size() == 1 && args[0] == "windows") return Windows(helper, *windows);
  if (args.size() == 2 && args[0] == "parse") return Parse(helper, args[1]);
  std::fprintf(stderr, "usage: orv-probe proc find NAME | proc windows | proc parse LINE\n");
  return 2;
}

}  // namespace

static ProbeCommand reg("proc", "proc find NAME | windows | parse LINE   processes and windows as orv sees them", Run);
