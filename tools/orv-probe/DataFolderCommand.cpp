#include "common/Probe.h"
#include "platform/DataFolder.h"

// orv-probe datafolder: where orv keeps its files and its shipped resources.
static int Run(const ProbeArgs&) {
  JsonLine().Str("data", DataFolder()).Str("resources", ResourceFolder()).Print();
  return 0;
}
static ProbeCommand reg("datafolder", "datafolder               print the data and resource folders", Run);
