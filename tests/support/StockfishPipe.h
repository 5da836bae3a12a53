#pragma once
// Debian's stockfish as a reference for the chess tests and benchmarks: a
// child process spoken to in UCI over pipes. Every read has a deadline.
#include <unistd.h>

#include "support/UciPipe.h"

class StockfishPipe : public UciPipe {
 public:
  static constexpr const char* kPath = "/usr/games/stockfish";

  ~StockfishPipe() { Send("quit"); }

  // Starts stockfish and waits for "uciok"; false when it is not installed.
  bool Start() {
    if (::access(kPath, X_OK) != 0 || !UciPipe::Start(kPath, {}, false)) return false;
    Send("uci");
    return ReadUntil("uciok").has_value();
  }
};
