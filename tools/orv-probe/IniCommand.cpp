#include "common/Probe.h"
#include "core/IniStore.h"

// orv-probe ini get|set FILE SECTION KEY [VALUE]: one key of any INI file,
// read and written the way orv reads and writes its settings.
static int Run(const ProbeArgs& argsIn) {
  ProbeArgs args = argsIn;
  if (args.size() < 4 || (args[0] != "get" && args[0] != "set") || (args[0] == "set") != (args.size() == 5)) {
    JsonLine().Str("error", "usage: ini get|set FILE SECTION KEY [VALUE]").Print();
    return 2;
  }
  IniStore ini(args[1]);
  JsonLine out;
  out.Str("file", args[1]).Str("section", args[2]).Str("key", args[3]);
  if (args[0] == "get") {
    std::optional<std::string> v = ini.Get(args[2], args[3]);
    out.Bool("found", v.has_value());
    if (v) out.Str("value", *v).Int("int", IniStore::ParseInt(*v));
    if (!ini.LoadError().empty()) out.Str("error", ini.LoadError());
    out.Print();
    return ini.LoadError().empty() ? 0 : 1;
  }
  SaveResult r = ini.Set(args[2], args[3], args[4]);
  out.Bool("ok", r.ok);
  if (!r) out.Str("error", r.error);
  out.Print();
  return r ? 0 : 1;
}
static ProbeCommand reg("ini", "ini get|set FILE SECTION KEY [VALUE]   read or write one key of an INI file", Run);
