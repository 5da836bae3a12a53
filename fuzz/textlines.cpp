// League files, bot skins and player imports come from anywhere: the line
// reader must take any bytes, and every line it returns must follow its rules.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/TextLineReader.h"
#include "platform/AtomicFile.h"

namespace {

const std::string& ScratchPath() {
  static const std::string path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-fuzz-lines-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern + "/lines.txt";
  }();
  return path;
}

void CheckLine(const std::string& line, int flag) {
  if (line.empty() || line.size() > CTextLineReader::kPieceSize) std::abort();
  const char first = line.front(), last = line.back();
  if (first == ' ' || first == '\r' || last == ' ' || last == '\r' || line.find('\t') != std::string::npos ||
      line.find('\n') != std::string::npos)
    std::abort();
  if (line.starts_with("//") || first == '#' || first == ';') std::abort();
  if ((flag & 1) && (line.find("//", 1) != std::string::npos || line.find('#', 1) != std::string::npos ||
                     line.find(';', 1) != std::string::npos))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = ScratchPath();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!AtomicFile::Save(path, bytes, 0600)) return 0;
  size_t total = 0;
  for (int flag : {0, 1}) {
    CTextLineReader reader;
    if (!reader.Open(path)) std::abort();
    for (std::string line = reader.ReadLine(flag); !line.empty(); line = reader.ReadLine(flag)) {
      CheckLine(line, flag);
      total += line.size();
      if (total > 2 * size + 16) std::abort();  // never more bytes out than went in
    }
    if (!reader.ReadLine(flag).empty()) std::abort();  // the end stays the end
  }
  return 0;
}
