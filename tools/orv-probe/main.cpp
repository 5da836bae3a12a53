#include "common/Probe.h"

int main(int argc, char** argv) {
  return ProbeMain(argc, argv, "orv-probe", "headless front door to orv's core (JSON lines)");
}
