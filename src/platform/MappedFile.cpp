#include "platform/MappedFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/ReadableFile.h"

MappedFile::~MappedFile() {
  if (m_data) ::munmap(m_data, m_size);
}

bool MappedFile::Open(const std::string& path, std::string* error) {
  if (m_data) ::munmap(m_data, m_size);
  m_data = nullptr;
  m_size = 0;
  uint64_t size = 0;
  const int fd = OpenReadableFile(path, error, &size);
  if (fd < 0) return false;
  if (size == 0) {
    ::close(fd);
    return true;
  }
  // Read in all at once: the callers go through every byte.
  void* data = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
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
