#pragma once
// Saving a file so that it is either replaced whole or left as it was.
#include <string>
#include <string_view>

// Writes `contents` to a temporary file in the same folder, flushes it to the
// disk and renames it over `path`. "" when saved, else why not (with the path);
// on failure the old file stays and the temporary one is gone. A replaced
// file keeps its permissions; a new one gets 0666 under the umask.
std::string ReplaceFile(const std::string& path, std::string_view contents);
