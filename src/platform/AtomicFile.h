#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Result of a save: ok, or the reason it failed (with the path).
struct SaveResult {
  bool ok = true;
  std::string error;
  explicit operator bool() const { return ok; }
};

// Where a save of `path` lands: the file that the links on its way lead to,
// when the user may follow them (platform/PathTrust.h). `refusal` for a link
// another user could have made, and for a name that is there but is no
// regular file (a device, a FIFO, a folder): renaming over it would replace
// the node, and writing into it is no save.
struct SaveTarget {
  std::string path;
  bool exists = false;
  unsigned mode = 0;  // the existing file's permission bits
  std::string refusal;
};
SaveTarget FindSaveTarget(const std::string& path);

// Writes a file so that it is either replaced whole or left as it was: the
// data goes to a temporary file beside the file the name leads to (through a
// link the user may follow), every write is checked, the file is fsynced and
// renamed over it. Success means the name now leads to the new content.
class AtomicFile {
 public:
  // `mode` applies to a new file. A file saved over keeps its mode, except
  // that a `mode` that gives group and others nothing (files that hold
  // passwords) takes their bits away.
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
  std::string m_target;  // the file m_path leads to
  std::string m_tempPath;
  unsigned m_mode;
  int m_fd = -1;
  std::string m_error;
};

// The temporary files of saves in `folder` whose writer is no longer running
// (killed in the middle of a save) are removed; a live copy's stay. A name of
// the earlier naming ("<file>.tmpXXXXXX") names no writer: it goes only where
// <file> is one of `savedNames`, the files saved in that folder (the caller
// knows them), and nothing has written to it for a while. Returns how many went.
int RemoveStaleTemporaryFiles(const std::string& folder, const std::vector<std::string>& savedNames);
// The same, told whether a writer (process id and start time) still runs.
int RemoveStaleTemporaryFiles(const std::string& folder, const std::vector<std::string>& savedNames,
                              const std::function<bool(int, uint64_t)>& writerRuns, int64_t now);

// Reads a whole regular file (opened as OpenReadableFile does); false (and
// `error`) when it cannot be read. A file larger than `maxBytes` is refused
// from its size before anything is read.
bool ReadWholeFile(const std::string& path, std::string& out, std::string* error = nullptr,
                   size_t maxBytes = 256u << 20);
