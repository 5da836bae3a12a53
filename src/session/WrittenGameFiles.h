#pragma once
// What a launch wrote into a game's folder: the console script (it holds the
// join password) and, with in-game control, the in-game scripts and the
// blocks added to the game's own menu files. The record is kept in orv.ini
// until the files are gone again, so a game that outlives orv's watch (Stop,
// a quit, the quit mode) still gets its folder back as it was. It names the
// copy of orv that wrote it: while that copy runs, the files are its own and
// no other copy takes them out. orv.ini holds one record, so the latest
// launch of any copy owns it; a copy whose record was replaced still takes
// its own files out at its game's end, from what it keeps in memory. Copies
// with other data folders see none of this: the game folder's own claim
// (GameFolderClaim) keeps them out while the files are a live copy's.
#include <cstdint>
#include <string>

#include "platform/AtomicFile.h"

struct WrittenGameFiles {
  std::string folder;    // the config folder, ending in '/'; empty: nothing written
  std::string program;   // the game's program, looked for among the processes
  bool scripts = false;  // the in-game scripts and their answer file
  int blocks = 0;        // IngameBlock bits of the menu files that got a block
  // The writing process: its id and its start time, which tells a reused id
  // apart. 0: unknown (a record of an older version).
  int writerPid = 0;
  uint64_t writerStart = 0;
  bool Empty() const { return folder.empty(); }
};

// Names this process as the writer of `files`.
void StampThisProcess(WrittenGameFiles& files);
// Whether the record's writer is another process that still runs.
bool WrittenByAnotherRunningProcess(const WrittenGameFiles& files);

// The remembered record; empty when there is none.
WrittenGameFiles ReadWrittenGameFiles();
SaveResult RememberWrittenGameFiles(const WrittenGameFiles& files);
SaveResult ForgetWrittenGameFiles();
// Takes out what the record names, whatever the settings say now.
void RemoveWrittenGameFiles(const WrittenGameFiles& files);
