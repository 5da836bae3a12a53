#pragma once
// Made-up players for the database editor benchmarks: a quarter of them
// addresses, one to three names each, a third with a comment, and every fifth
// name and the comments in Windows-1252 as game servers send them.
#include <random>
#include <string>

#include "players/WonIDDatabase.h"

inline void FillRandomPlayers(CWonIDDatabase& db, int entries) {
  std::mt19937 rng(26);
  std::uniform_int_distribution<uint32_t> key(100'000, 0xFFFFFFFF), time(1'500'000'000, 1'700'000'000);
  std::uniform_int_distribution<int> len(3, 15), letter('a', 'z'), group(0, 12), names(1, 3);
  for (int i = 0; i < entries; ++i) {
    WonIDEntry* e = db.CreateEntry(key(rng), static_cast<uint32_t>(group(rng)) | (i % 4 == 0 ? 0x100u : 0u), "",
                                   i % 3 ? "" : "some comment \xe9");
    for (int n = names(rng); n > 0; --n) {
      std::string name;
      for (int c = len(rng); c > 0; --c) name += static_cast<char>(letter(rng));
      if (i % 5 == 0) name += '\xe9';
      db.MergeNameIntoList(e, name, true);
    }
    e->lastEdit = time(rng);
    e->created = e->lastEdit - 100;
  }
}
