#pragma once
// The saved log: appends received lines to the file the user named, so that
// the file never holds a line glued to the cut end of another.
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

class CRconLogFile {
 public:
  // The one write of a line (::write; tests put a writer that stops short).
  using WriteFn = std::function<ssize_t(int fd, const void* data, size_t size)>;

  CRconLogFile();
  explicit CRconLogFile(WriteFn write) : m_write(std::move(write)) {}

  // Appends `line` to `path` (created 0600) with one write, adding a line
  // feed unless it ends in CR or LF. True when the whole line reached the
  // file; otherwise LastError() says why. A line cut short in a regular file
  // is cut away again, unless another writer appended behind it meanwhile;
  // where a cut line stays (that case, a FIFO), the next line to that file
  // starts with a line feed.
  bool Append(const std::string& path, std::string_view line);
  const std::string& LastError() const { return m_error; }
  void SetWriter(WriteFn write) { m_write = std::move(write); }

 private:
  WriteFn m_write;
  std::string m_error;
  std::string m_cutLineIn;  // the file that ends in a cut line, if any
};
