#pragma once
// Replay of saved server logs. A worker thread only reads the files and
// hands their lines over; the parser, the store, the player table and the
// end run on the user-interface thread, which takes the lines in batches
// (Step), so nothing the pages show is written from two threads.
#include <atomic>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CRconLog;

// One line of a log file as the replay takes it, without its line feed: up
// to its first zero byte and at most CLogReplay::kMaxLine bytes; the rest of
// the line is skipped. False at the end of the file, or when `stop` is set
// while a long rest is skipped. The file is read by one thread only.
bool ReadReplayLine(std::FILE* file, std::string& line, const std::atomic<bool>& stop);

struct LogReplayFile {
  std::string path;
  uint64_t size = 0;
};

struct LogReplayProgress {
  std::string parsingText;  // "Parsing logfile <path>"
  uint64_t fileBytes = 0, fileSize = 0, totalBytes = 0, totalSize = 0;
};

class CLogReplay {
 public:
  // Lines are read whole up to this many bytes; the rest of a longer one is dropped.
  static constexpr size_t kMaxLine = 8191;

  CLogReplay(CRconLog& log, std::vector<LogReplayFile> files);
  // A run still going is told to stop; its worker ends on its own.
  ~CLogReplay();
  CLogReplay(const CLogReplay&) = delete;
  CLogReplay& operator=(const CLogReplay&) = delete;

  // Sets the replay flag and starts the reading worker.
  void Start();
  // The run ends after the line being handled.
  void RequestStop();
  // Parses up to `maxLines` of the lines read so far. True when the run has
  // ended: the end handling (rows reset, flag off, lists refilled) has run
  // and ResultText / Failed tell what to show.
  bool Step(size_t maxLines = 2000);
  bool Running() const { return m_running; }
  // True once the reading worker has ended (it also ends on its own after a stop).
  bool ReaderEnded() const;
  LogReplayProgress Progress() const;
  // The paths that could not be opened or read, each followed by a line feed.
  const std::string& ErrorText() const { return m_errors; }
  bool Failed() const { return !m_errors.empty(); }
  std::string ResultText() const;
  std::string ResultCaption() const;

  // The part of a path after its last "/".
  static std::string AnnouncedName(const std::string& path);

 private:
  struct Shared;
  void Finish();

  CRconLog& m_log;
  std::vector<LogReplayFile> m_files;
  std::shared_ptr<Shared> m_shared;
  std::atomic<bool> m_stop{false};
  bool m_running = false;
  size_t m_lastFile = SIZE_MAX;
  uint64_t m_fileBytes = 0, m_totalBytes = 0;
  std::string m_errors;
};
