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

  // Maps the file (opened as OpenReadableFile does); false, with `error`,
  // when it cannot be. An empty file maps to empty text.
  bool Open(const std::string& path, std::string* error = nullptr);
  std::string_view Text() const { return {static_cast<const char*>(m_data), m_size}; }

 private:
  void* m_data = nullptr;
  size_t m_size = 0;
};
