#include "platform/MappedFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/ReadableFile.h"

MappedFile::~MappedFile() { Close(); }

void MappedFile::Close() {
  if (m_data) ::munmap(m_data, m_size);
  m_data = nullptr;
  m_size = 0;
}

bool MappedFile::Open(const std::string& path, std::string* error, Pages pages) {
  Close();
  uint64_t size = 0;
  const int fd = OpenReadableFile(path, error, &size);
  if (fd < 0) return false;
  if (size == 0) {
    ::close(fd);
    return true;
  }
  const int flags = MAP_PRIVATE | (pages == kReadAll ? MAP_POPULATE : 0);
  void* data = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, flags, fd, 0);
  const int err = errno;
  ::close(fd);
  if (data == MAP_FAILED) {
    if (error) *error = "Cannot read \"" + path + "\": " + std::strerror(err);
    errno = err;
    return false;
  }
  m_data = data;
  m_size = static_cast<size_t>(size);
  return true;
}
