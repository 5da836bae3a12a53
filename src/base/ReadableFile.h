#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// Opening a file the user or another program named, for reading. A name can
// point at a FIFO, a device or a folder: the open never blocks (O_NONBLOCK,
// cleared again once the descriptor is known to be a regular file) and
// anything but a regular file is refused with a message that says why.

// The descriptor (blocking, close-on-exec), or -1 with `error` set (and errno:
// EISDIR for a folder, EINVAL for anything else that is not a regular file).
// `size` gets the file's size from fstat.
int OpenReadableFile(const std::string& path, std::string* error = nullptr, uint64_t* size = nullptr);

// The same as a stdio stream for line readers; no size limit (logs are large).
std::FILE* OpenReadableStream(const std::string& path, std::string* error = nullptr);
