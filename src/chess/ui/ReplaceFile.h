#pragma once
// Saving a file so that it is either replaced whole or left as it was.
#include <string>
#include <string_view>

// Writes `contents` to a temporary file beside the file `path` leads to,
// flushes it to the disk and renames it over that file, so a link of the
// user's stays a link. A link another user could have made or changed, and a
// name that leads to something other than a regular file, refuse the save.
// "" when saved, else why not (with the path); on failure the old file stays
// and the temporary one is gone. A replaced file keeps its permissions; a new
// one gets 0666 under the umask.
std::string ReplaceFile(const std::string& path, std::string_view contents);
