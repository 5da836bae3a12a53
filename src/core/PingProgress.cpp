#include "core/PingProgress.h"

const char* PingProgress::Hint(int v) {
  if (v <= 9) return "Best for 56k (modem)";
  if (v <= 19) return "Best for 64k (ISDN)";
  if (v <= 27) return "Best for 128k (ISDN)";
  if (v <= 34) return "Best for DSL/CABLE";
  if (v <= 41) return "Best for T1";
  if (v <= 49) return "Best for T3";
  return "incredible connection";
}
