// The saved log's writer (CRconLogFile) with a write that the input makes stop
// short. Each record is one received line: its flag byte says how the one
// write of it goes (bits 0-1: whole, cut after some bytes, failed with an
// error, or interrupted a few times first; bits 2-7: how many bytes, which
// error, how often; for a cut, bit 7 lets another writer append a line of its
// own before the writer looks at the file again), its bytes are the line.
// Checks: each write asks for the line and its line end, nothing else, but
// for a leading line feed where a cut line of ours stays at the file's end;
// a write interrupted by a signal is made again until it is not, so the
// interruptions alone never lose a line;
// Append reports success exactly when that whole request reached the file;
// the file, a regular one, holds exactly the lines written whole, in order,
// and a cut line only where another writer's line followed it.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "rcon/RconLogFile.h"
#include "FuzzCheck.h"
#include "FuzzRecords.h"
#include "FuzzScratch.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

// What another program appends to the same file.
constexpr std::string_view kOtherLine = "another writer's line\n";

// The write the input asks for; it remembers the last request and its result.
struct ScriptedWrite {
  uint8_t mode = 0, param = 0;
  int interruptsLeft = 0;
  std::string path;
  std::string request;
  ssize_t result = 0;
  bool otherWrote = false;

  ssize_t operator()(int fd, const void* data, size_t size) {
    request.assign(static_cast<const char*>(data), size);
    result = Write(fd, data, size);
    if (mode == 1 && (param & 32)) otherWrote = AppendOtherLine();
    return result;
  }

 private:
  ssize_t Write(int fd, const void* data, size_t size) {
    static const int kErrors[] = {ENOSPC, EAGAIN, EIO, EFBIG};
    switch (mode) {
      case 0:
        return ::write(fd, data, size);
      case 1:  // stops short: at most size - 1 bytes, perhaps none
        return ::write(fd, data, std::min<size_t>(param & 31, size - 1));
      case 2:
        errno = kErrors[param & 3];
        return -1;
      default:
        if (interruptsLeft > 0) {
          --interruptsLeft;
          errno = EINTR;
          return -1;
        }
        return (param & 4) ? ::write(fd, data, std::min<size_t>(param >> 3, size - 1)) : ::write(fd, data, size);
    }
  }

  bool AppendOtherLine() const {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) std::abort();
    const bool ok = ::write(fd, kOtherLine.data(), kOtherLine.size()) == static_cast<ssize_t>(kOtherLine.size());
    ::close(fd);
    if (!ok) std::abort();
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzScratchFolder() + "/saved.log";
  ::unlink(path.c_str());
  ScriptedWrite write;
  write.path = path;
  CRconLogFile file([&write](int fd, const void* bytes, size_t n) { return write(fd, bytes, n); });
  std::string expected;  // the lines written whole, with their line ends
  bool cutStays = false;  // the file ends in a cut line of ours

  const std::string_view in(reinterpret_cast<const char*>(data), size);
  for (const FuzzRecord& record : FuzzRecords(in)) {
    write.mode = record.flags & 3;
    write.param = record.flags >> 2;
    write.interruptsLeft = 1 + (write.param & 3);
    write.request.clear();
    write.result = 0;
    write.otherWrote = false;
    std::string line(record.bytes);
    if (!line.empty() && line.back() != '\n' && line.back() != '\r') line += '\n';

    const bool ok = file.Append(path, record.bytes);
    if (record.bytes.empty()) {
      Check(ok && write.request.empty());
      continue;
    }
    // A cut line that stays is ended before the next line, so the two are never glued.
    const std::string request = (cutStays ? "\n" : "") + line;
    Check(write.request == request);
    // An interruption is no failure: the writer tries again until the write goes through.
    if (write.mode == 3) Check(write.interruptsLeft == 0 && write.result >= 0);
    Check(ok == (write.result == static_cast<ssize_t>(request.size())));
    Check(ok || !file.LastError().empty());
    if (ok) {
      expected += request;
      cutStays = false;
    } else if (write.otherWrote) {
      // The cut part is no longer at the file's end: taking it back would take the other line too.
      const size_t cut = write.result > 0 ? static_cast<size_t>(write.result) : 0;
      expected += request.substr(0, cut);
      expected += kOtherLine;
      if (cut > 0) cutStays = true;
    }
    Check(ReadAll(path) == expected);
  }
  return 0;
}
