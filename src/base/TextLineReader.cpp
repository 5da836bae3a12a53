#include "base/TextLineReader.h"

#include <algorithm>

#include "base/ReadableFile.h"

namespace {

bool IsTrimmed(char c) { return c == ' ' || c == '\r' || c == '\n'; }

void TrimRight(std::string& s) {
  size_t end = s.size();
  while (end > 0 && IsTrimmed(s[end - 1])) --end;
  s.resize(end);
}

void Trim(std::string& s) {
  TrimRight(s);
  size_t begin = 0;
  while (begin < s.size() && IsTrimmed(s[begin])) ++begin;
  s.erase(0, begin);
}

bool IsCommentLine(const std::string& s) {
  return s.empty() || s.starts_with("//") || s[0] == '#' || s[0] == ';';
}

// Cuts at the first `mark` that is not at the start of the line.
void CutAt(std::string& s, std::string_view mark) {
  size_t at = s.find(mark, 1);
  if (at != std::string::npos) s.resize(at);
}

}  // namespace

std::string CleanContentLine(std::string line, int cutComments) {
  std::replace(line.begin(), line.end(), '\t', ' ');
  Trim(line);
  if (IsCommentLine(line)) return {};
  if (cutComments & 1) {
    CutAt(line, "//");
    CutAt(line, "#");
    CutAt(line, ";");
    TrimRight(line);
  }
  return line;
}

CTextLineReader::~CTextLineReader() { Close(); }

int CTextLineReader::Open(const std::string& path) {
  Close();
  // Never blocks on a FIFO and refuses folders; no size limit, lines are read as they come.
  return Open(OpenReadableStream(path));
}

int CTextLineReader::Open(std::FILE* stream) {
  Close();
  m_file = stream;
  return m_file != nullptr;
}

int CTextLineReader::Close() {
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
  return 1;
}

bool CTextLineReader::ReadPiece(std::string& piece) {
  char buffer[kPieceSize];
  size_t n = 0;
  int c = EOF;
  while (n < kPieceSize && (c = getc_unlocked(m_file)) != EOF && c != '\n') buffer[n++] = static_cast<char>(c);
  // A read error ends the file like its end.
  if (n == 0 && c == EOF) return false;
  // Most lines are comments or blank: skip them before building a string.
  size_t begin = 0;
  while (begin < n && (IsTrimmed(buffer[begin]) || buffer[begin] == '\t')) ++begin;
  piece.assign(buffer + begin, n - begin);
  return true;
}

std::string CTextLineReader::ReadLine(int cutComments) {
  if (!m_file) return {};
  std::string piece;
  while (ReadPiece(piece)) {
    if (piece.empty()) continue;
    std::string line = CleanContentLine(std::move(piece), cutComments);
    if (!line.empty()) return line;
  }
  return {};
}
