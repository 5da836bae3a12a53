#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Result of a save: ok, or the reason it failed (with the path).
struct SaveResult {
  bool ok = true;
  std::string error;
  explicit operator bool() const { return ok; }
};

// Writes a file so that it is either replaced whole or left as it was: the
// data goes to a temporary file in the same folder, every write is checked,
// the file is fsynced and then renamed over the target.
class AtomicFile {
 public:
  // `mode` applies to the new file (0600 for files that hold passwords).
  explicit AtomicFile(std::string path, unsigned mode = 0644);
  ~AtomicFile();  // abandons the temporary file unless committed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool Open();
  bool Write(const void* data, size_t size);
  bool Write(std::string_view text) { return Write(text.data(), text.size()); }
  SaveResult Commit();
  void Abort();
  const std::string& Error() const { return m_error; }

  // Whole-file save in one call.
  static SaveResult Save(const std::string& path, std::string_view contents, unsigned mode = 0644);
  // Save through a writer callback; the callback returns false to give up
  // (the old file then stays as it was).
  static SaveResult SaveWith(const std::string& path, unsigned mode,
                             const std::function<bool(AtomicFile&)>& writer);

 private:
  bool Fail(const std::string& what);
  std::string m_path;
  std::string m_tempPath;
  unsigned m_mode;
  int m_fd = -1;
  std::string m_error;
};

// Reads a whole regular file (opened as OpenReadableFile does); false (and
// `error`) when it cannot be read. A file larger than `maxBytes` is refused
// from its size before anything is read.
bool ReadWholeFile(const std::string& path, std::string& out, std::string* error = nullptr,
                   size_t maxBytes = 256u << 20);
