#pragma once
// A regular file mapped read-only into memory, for reading large data files
// without copying them: the pages come straight from the page cache and go
// when the mapping does.
#include <cstddef>
#include <string>
#include <string_view>

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // kReadAll reads every page in at once, for callers that go through every
  // byte; kOnDemand leaves the pages to come in as they are first read.
  enum Pages { kReadAll, kOnDemand };

  // Maps the file (opened as OpenReadableFile does); false, with `error`,
  // when it cannot be. An empty file maps to empty text.
  bool Open(const std::string& path, std::string* error = nullptr, Pages pages = kReadAll);
  void Close();
  std::string_view Text() const { return {static_cast<const char*>(m_data), m_size}; }

 private:
  void* m_data = nullptr;
  size_t m_size = 0;
};
