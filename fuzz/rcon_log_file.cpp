// The saved log's writer (CRconLogFile) with a write that the input makes stop
// short. Each record is one received line: its flag byte says how the one
// write of it goes (bits 0-1: whole, cut after some bytes, failed with an
// error, or interrupted a few times first; bits 2-7: how many bytes, which
// error, how often), its bytes are the line.
// Checks: each write asks for the line and its line end, nothing else;
// Append reports success exactly when that whole request reached the file;
// the file, a regular one, holds exactly the lines written whole, in order.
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

// The write the input asks for; it remembers the last request and its result.
struct ScriptedWrite {
  uint8_t mode = 0, param = 0;
  int interruptsLeft = 0;
  std::string request;
  ssize_t result = 0;

  ssize_t operator()(int fd, const void* data, size_t size) {
    request.assign(static_cast<const char*>(data), size);
    result = Write(fd, data, size);
    return result;
  }

 private:
  ssize_t Write(int fd, const void* data, size_t size) {
    static const int kErrors[] = {ENOSPC, EAGAIN, EIO, EFBIG};
    switch (mode) {
      case 0:
        return ::write(fd, data, size);
      case 1:  // stops short: at most size - 1 bytes, perhaps none
        return ::write(fd, data, std::min<size_t>(param, size - 1));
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
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzScratchFolder() + "/saved.log";
  ::unlink(path.c_str());
  ScriptedWrite write;
  CRconLogFile file([&write](int fd, const void* bytes, size_t n) { return write(fd, bytes, n); });
  std::string expected;  // the lines written whole, with their line ends

  const std::string_view in(reinterpret_cast<const char*>(data), size);
  for (const FuzzRecord& record : FuzzRecords(in)) {
    write.mode = record.flags & 3;
    write.param = record.flags >> 2;
    write.interruptsLeft = 1 + (write.param & 3);
    write.request.clear();
    write.result = 0;
    std::string line(record.bytes);
    if (!line.empty() && line.back() != '\n' && line.back() != '\r') line += '\n';

    const bool ok = file.Append(path, record.bytes);
    if (record.bytes.empty()) {
      Check(ok && write.request.empty());
      continue;
    }
    Check(write.request == line);
    Check(ok == (write.result == static_cast<ssize_t>(line.size())));
    Check(ok || !file.LastError().empty());
    if (ok) expected += line;
    Check(ReadAll(path) == expected);
  }
  return 0;
}
