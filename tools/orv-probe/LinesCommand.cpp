#include "base/TextLineReader.h"
#include "common/Probe.h"

// orv-probe lines FILE [--cut]: the content lines of a configuration-style
// text file, as the league, skin and import readers see them.
static int Run(const ProbeArgs& argsIn) {
  ProbeArgs args = argsIn;
  const bool cut = TakeFlag(args, "--cut");
  if (args.size() != 1) {
    JsonLine().Str("error", "usage: lines FILE [--cut]").Print();
    return 2;
  }
  CTextLineReader reader;
  if (!reader.Open(args[0])) {
    JsonLine().Str("file", args[0]).Str("error", "cannot open the file").Print();
    return 1;
  }
  int count = 0;
  for (std::string line = reader.ReadLine(cut ? 1 : 0); !line.empty(); line = reader.ReadLine(cut ? 1 : 0))
    JsonLine().Int("n", ++count).Str("line", line).Print();
  JsonLine().Str("file", args[0]).Int("lines", count).Print();
  return 0;
}
static ProbeCommand reg("lines", "lines FILE [--cut]                    content lines of a text file", Run);
