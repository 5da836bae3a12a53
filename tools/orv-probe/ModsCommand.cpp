#include "common/Probe.h"
#include "core/ModTable.h"

// orv-probe mods [DIR...]: the built-in mod table, or the look-up of each DIR.
static int Run(const ProbeArgs& args) {
  ModTable mods;
  if (args.empty()) {
    for (int i = 0; i < mods.count; ++i)
      JsonLine().Int("index", i).Str("dir", mods.dirs[i]).Str("description", mods.descriptions[i]).Print();
    return 0;
  }
  for (const std::string& dir : args) {
    int index = mods.Find(dir);
    JsonLine line;
    line.Str("dir", dir).Int("index", index);
    if (index >= 0) line.Str("description", mods.descriptions[index]);
    line.Print();
  }
  return 0;
}
static ProbeCommand reg("mods", "mods [DIR...]            list the mod table, or look up mod directories", Run);
