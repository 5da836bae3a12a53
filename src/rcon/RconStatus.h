#pragma once
#include <string>
#include <string_view>
#include <vector>

// The value after `key` up to the line's end: the text between the first
// `separator` after the key and the next line feed, leading blanks removed.
// Empty when the key, the separator or the line feed is missing, or the line
// feed comes first.
std::string GetReplyValue(std::string_view text, std::string_view key, char separator);

// True when a complete line of `text` is the closing "N users" line of a
// status reply (any number of digits). `fields` counts "hostname" and
// "version" values found (0-2).
bool IsStatusReply(std::string_view text, int* fields);
// The number on the closing "N users" line, or -1.
int StatusUserCount(std::string_view text);
// True when a line holds the player header (name, wonid/uniqueid, frag, time).
bool HasStatusHeader(std::string_view text);
// The same for one line.
bool IsStatusHeaderLine(std::string_view line);
// A reply line without the blanks, tabs and CR around it.
std::string_view TrimStatusLine(std::string_view line);
// Calls `fn` for every line of `text` that ends with a line feed, trimmed;
// stops when it returns false.
template <typename Fn>
void ForEachStatusLine(std::string_view text, Fn fn) {
  size_t start = 0;
  for (size_t nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n', start)) {
    if (!fn(TrimStatusLine(text.substr(start, nl - start)))) return;
    start = nl + 1;
  }
}
// Player lines after the header (a quoted name after the slot number).
int StatusPlayerLines(std::string_view text);

// Collects the datagrams of one "status" reply. The opening part (host name
// and version) goes first, the closing part ("N users") last, the others in
// arrival order. Complete once the opening part, the closing line and as many
// player lines as it counts are in.
class CRconStatusCollector {
 public:
  void Clear();
  // Returns true when the reply is complete.
  bool Add(const std::string& part);
  bool Empty() const { return m_parts.empty(); }
  bool Complete() const;
  // The joined text (the Players page's collected status text).
  std::string Text() const;

 private:
  std::vector<std::string> m_parts;
  int m_opening = -1;
  int m_closing = -1;
};
