// League files, bot skins and player imports come from anywhere: the line
// reader must take any bytes, and every line it returns must follow its rules.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "base/TextLineReader.h"

namespace {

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
  size_t total = 0;
  for (int flag : {0, 1}) {
    // The stream goes through the same reading code as a file.
    CTextLineReader reader;
    if (!reader.Open(FuzzInputStream(data, size))) std::abort();
    for (std::string line = reader.ReadLine(flag); !line.empty(); line = reader.ReadLine(flag)) {
      CheckLine(line, flag);
      total += line.size();
      if (total > 2 * size + 16) std::abort();  // never more bytes out than went in
    }
    if (!reader.ReadLine(flag).empty()) std::abort();  // the end stays the end
  }
  return 0;
}
