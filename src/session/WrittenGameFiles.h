#pragma once
// What a launch wrote into a game's folder: the console script (it holds the
// join password) and, with in-game control, the in-game scripts and the
// blocks added to the game's own menu files. The record is kept in orv.ini
// until the files are gone again, so a game that outlives orv's watch (Stop,
// a quit, the quit mode) still gets its folder back as it was.
#include <string>

#include "platform/AtomicFile.h"

struct WrittenGameFiles {
  std::string folder;    // the config folder, ending in '/'; empty: nothing written
  std::string program;   // the game's program, looked for among the processes
  bool scripts = false;  // the in-game scripts and their answer file
  int blocks = 0;        // IngameBlock bits of the menu files that got a block
  bool Empty() const { return folder.empty(); }
};

// The remembered record; empty when there is none.
WrittenGameFiles ReadWrittenGameFiles();
SaveResult RememberWrittenGameFiles(const WrittenGameFiles& files);
SaveResult ForgetWrittenGameFiles();
// Takes out what the record names, whatever the settings say now.
void RemoveWrittenGameFiles(const WrittenGameFiles& files);
