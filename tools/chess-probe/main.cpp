#include "common/Probe.h"

int main(int argc, char** argv) {
  return ProbeMain(argc, argv, "chess-probe", "headless front door to the chess engine (JSON lines)");
}
