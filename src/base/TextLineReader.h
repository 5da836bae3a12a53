#pragma once
#include <cstdio>
#include <string>

// Reads configuration-style text files (league files, bot skins, player
// imports) line by line as bytes. Content lines only: TABs become blanks,
// both ends are trimmed, and empty lines and lines starting with "//", "#" or
// ";" are skipped. LF and CRLF files read alike. A line longer than 1023
// bytes arrives in pieces of at most 1023 bytes, each taken as a line.
class CTextLineReader {
 public:
  static constexpr size_t kPieceSize = 1023;

  CTextLineReader() = default;
  virtual ~CTextLineReader();
  CTextLineReader(const CTextLineReader&) = delete;
  CTextLineReader& operator=(const CTextLineReader&) = delete;

  // Opens the file for reading; a stream still open is closed first.
  // Returns non-zero on success.
  int Open(const std::string& path);
  // Reads from a stream the reader now owns (closed by Close); a null stream
  // fails. Open(path) goes through here, so any stream reads as a file does.
  int Open(std::FILE* stream);
  // The next content line; "" at the end of the file, on a read error or when
  // no file is open. With bit 0 of `cutComments`, the line is cut at the
  // first "//", then "#", then ";" not at its start, and trimmed again.
  std::string ReadLine(int cutComments);
  // Closes the file when open; the reader can be opened again. Returns 1.
  int Close();

  bool IsOpen() const { return m_file != nullptr; }

 private:
  // One raw piece of at most kPieceSize bytes without its line feed; false at the end.
  bool ReadPiece(std::string& piece);

  std::FILE* m_file = nullptr;
};

// The content-line rules on one raw line (no line feed): the line as
// ReadLine would return it, or "" when it is skipped.
std::string CleanContentLine(std::string line, int cutComments);
