#include "rcon/LogReplay.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "base/ReadableFile.h"
#include "core/SettingsRecord.h"
#include "rcon/RconLog.h"
#include "rcon/RconSession.h"

// Held by the worker and the run: an abandoned worker finishes on its own.
struct CLogReplay::Shared {
  struct Item {
    size_t file;      // index of the file the line belongs to
    std::string line;     // empty with `failed`
    bool failed = false;  // the file could not be opened, or reading it failed
    uint64_t fileBytes = 0, totalBytes = 0;
    bool starts = false;  // the reader begins this file: it is announced before its first line
  };
  std::mutex mutex;
  std::deque<Item> items;
  bool done = false;
  std::atomic<bool> stop{false};
};

bool ReadReplayLine(std::FILE* file, std::string& line, const std::atomic<bool>& stop) {
  line.clear();
  int c = getc_unlocked(file);
  if (c == EOF) return false;
  bool cut = false;
  for (size_t n = 0; c != EOF && c != '\n'; c = getc_unlocked(file), ++n) {
    // The parser takes a line up to its first zero byte; the line still ends at its line feed.
    cut = cut || c == 0 || line.size() == CLogReplay::kMaxLine;
    if (!cut) line += static_cast<char>(c);
    else if ((n & 0xFFFF) == 0 && stop) return false;  // a stop also ends a long skip
  }
  return true;
}

CLogReplay::CLogReplay(CRconLog& log, std::vector<LogReplayFile> files)
    : m_log(log), m_files(std::move(files)), m_shared(std::make_shared<Shared>()) {}

CLogReplay::~CLogReplay() {
  m_shared->stop = true;
  if (m_running) Finish();
}

std::string CLogReplay::AnnouncedName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void CLogReplay::Start() {
  if (m_running) return;
  m_running = true;
  m_stop = false;
  m_errors.clear();
  // A new run names no file until its reader begins one.
  m_shared = std::make_shared<Shared>();
  m_lastFile = SIZE_MAX;
  m_fileBytes = m_totalBytes = 0;
  m_log.Session().Settings().m_logReplayRunning = 1;
  std::thread([shared = m_shared, files = m_files] {
    uint64_t total = 0;
    constexpr size_t kMaxQueued = 20000;  // the reader waits for the parser beyond this
    auto push = [&](Shared::Item item) {
      for (;;) {
        {
          std::lock_guard<std::mutex> lock(shared->mutex);
          if (shared->items.size() < kMaxQueued || shared->stop) {
            shared->items.push_back(std::move(item));
            return;
          }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    };
    for (size_t i = 0; i < files.size() && !shared->stop; ++i) {
      push({i, {}, false, 0, total, true});
      // Never blocks on a FIFO; a folder or device is refused (fopen takes a folder).
      FILE* f = OpenReadableStream(files[i].path);
      if (!f) {
        push({i, {}, true, 0, total});
        continue;
      }
      uint64_t fileBytes = 0;
      std::string line;
      while (!shared->stop && ReadReplayLine(f, line, shared->stop)) {
        fileBytes += line.size();
        total += line.size();
        push({i, std::move(line), false, fileBytes, total});
      }
      // A read error is no end of file: the file is reported.
      if (!shared->stop && std::ferror(f)) push({i, {}, true, fileBytes, total});
      std::fclose(f);
    }
    std::lock_guard<std::mutex> lock(shared->mutex);
    shared->done = true;
  }).detach();
}

void CLogReplay::RequestStop() {
  m_stop = true;
  m_shared->stop = true;  // the reader stops too, also inside a long line
}

bool CLogReplay::Step(size_t maxLines) {
  if (!m_running) return true;
  LogRelayHook* relay = m_log.Parser().relay;
  std::deque<Shared::Item> batch;
  bool done;
  {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    // The IRC bot paces replayed lines; while its queue is long, nothing more is parsed.
    const size_t n = relay && relay->HoldsReplay() ? 0 : std::min(maxLines, m_shared->items.size());
    for (size_t i = 0; i < n; ++i) {
      batch.push_back(std::move(m_shared->items.front()));
      m_shared->items.pop_front();
    }
    done = m_shared->done && m_shared->items.empty();
  }
  for (Shared::Item& item : batch) {
    if (m_stop) break;
    if (item.file != m_lastFile) {
      m_lastFile = item.file;
      if (relay) relay->RelayBotMessage("Parsing logfile " + AnnouncedName(m_files[item.file].path), 1);
    }
    m_fileBytes = item.fileBytes;
    m_totalBytes = item.totalBytes;
    if (item.starts) continue;
    if (item.failed) {
      m_errors += m_files[item.file].path + "\n";
      continue;
    }
    if (!item.line.empty()) m_log.ParseLogLine(item.line);
  }
  if (m_stop) {
    m_shared->stop = true;
    done = true;
  }
  if (done) {
    if (relay) relay->RelayBotMessage("Finished parsing logfile", 1);
    Finish();
  }
  return done;
}

void CLogReplay::Finish() {
  m_running = false;
  m_shared->stop = true;
  CRconSession& session = m_log.Session();
  CPlayerTable& players = session.PlayerTable();
  for (int i = 0; i < players.RowCount(); ++i) {
    PlayerRow* row = players.Row(i);
    row->team = 0;
    row->userId = 0;
    row->flags = 0;
  }
  session.Settings().m_logReplayRunning = 0;
  m_log.RefillLogLists();
  session.Players().RefreshPlayerList();
}

bool CLogReplay::ReaderEnded() const {
  std::lock_guard<std::mutex> lock(m_shared->mutex);
  return m_shared->done;
}

LogReplayProgress CLogReplay::Progress() const {
  LogReplayProgress p;
  for (const LogReplayFile& f : m_files) p.totalSize += f.size;
  if (m_lastFile < m_files.size()) {
    p.parsingText = "Parsing logfile " + m_files[m_lastFile].path;
    p.fileSize = m_files[m_lastFile].size;
  }
  p.fileBytes = m_fileBytes;
  p.totalBytes = m_totalBytes;
  return p;
}

std::string CLogReplay::ResultText() const {
  return m_errors.empty() ? "Successful!" : "Error reading form File\n" + m_errors;
}
std::string CLogReplay::ResultCaption() const {
  return m_errors.empty() ? "Successful parsed files." : "Could not open the file(s)!";
}
