#include "core/IniStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "base/AsciiCase.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsHeader(std::string_view text) {
  std::string_view t = Trim(text);
  return !t.empty() && t.front() == '[';
}

std::string HeaderName(std::string_view text) {
  std::string_view t = Trim(text);
  t.remove_prefix(1);
  size_t close = t.find(']');
  if (close != std::string_view::npos) t = t.substr(0, close);
  return std::string(Trim(t));
}

bool IsBlankLine(std::string_view text) { return Trim(text).empty(); }

// The reverse of the line-break escape EncodeValue writes: a value read back
// is the value that was written. A bare CR inside a line (a file edited by
// hand) reads as the line break a write of it would store, so a value comes
// back the same after a save.
std::string UnescapeBreaks(std::string value) {
  if (value.find("\\r\\n") == std::string::npos && value.find('\r') == std::string::npos) return value;
  std::string out;
  out.reserve(value.size() + 8);
  for (size_t i = 0; i < value.size();) {
    if (value.compare(i, 4, "\\r\\n") == 0) {
      out += "\r\n";
      i += 4;
    } else if (value[i] == '\r') {
      out += "\r\n";
      ++i;
    } else {
      out += value[i++];
    }
  }
  return out;
}

}  // namespace

IniStore::IniStore(std::string path, unsigned mode) : m_path(std::move(path)), m_mode(mode) {}

IniStore::~IniStore() {
  // Changes left in an unfinished batch still reach the disk.
  if (m_dirty) Flush();
}

// --- encoding rules ----------------------------------------------------------

int IniStore::ParseInt(std::string_view value) {
  std::string_view v = Trim(value);
  bool negative = false;
  if (!v.empty() && (v.front() == '-' || v.front() == '+')) {
    negative = v.front() == '-';
    v.remove_prefix(1);
  }
  uint32_t n = 0;  // wraps at 32 bits like the profile service's reader
  for (char c : v) {
    if (c < '0' || c > '9') break;
    n = n * 10u + static_cast<uint32_t>(c - '0');
  }
  if (negative) n = 0u - n;
  return static_cast<int32_t>(n);
}

std::string IniStore::CleanName(std::string_view name) {
  std::string_view t = Trim(name);
  std::string out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    // A raw "=", "[" or "]" or a line break would change how the line parses;
    // a leading ";" would make it a comment.
    bool escape = c == '=' || c == '[' || c == ']' || c < 0x20 || c == 0x7f || (i == 0 && c == ';');
    if (escape) {
      static const char hex[] = "0123456789ABCDEF";
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string IniStore::EncodeValue(std::string_view value) {
  std::string v;
  v.reserve(value.size());
  // A line break would end the line; it is stored as the program's own
  // escape, the four characters \r\n.
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
      v += "\\r\\n";
    } else {
      v += c;
    }
  }
  bool quote = false;
  if (!v.empty() && (IsBlank(v.front()) || IsBlank(v.back()))) quote = true;
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) quote = true;
  return quote ? "\"" + v + "\"" : v;
}

std::string IniStore::DecodeValue(std::string_view raw) {
  std::string_view v = Trim(raw);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v.remove_prefix(1);
    v.remove_suffix(1);
  }
  return std::string(v);
}

std::string IniStore::ReadBackValue(std::string_view raw) { return UnescapeBreaks(DecodeValue(raw)); }

bool IniStore::ParseKeyLine(std::string_view text, std::string_view& key, std::string_view& value) {
  std::string_view t = Trim(text);
  if (t.empty() || t.front() == ';' || t.front() == '[') return false;
  size_t eq = text.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trim(text.substr(0, eq));
  value = text.substr(eq + 1);
  return true;
}

// --- file state ----------------------------------------------------------------

IniStore::FileId IniStore::StatFile() const {
  FileId id;
  struct stat st{};
  if (::stat(m_path.c_str(), &st) != 0) return id;
  id.exists = true;
  id.dev = st.st_dev;
  id.ino = st.st_ino;
  id.size = static_cast<uint64_t>(st.st_size);
  // ctime too, so a file that becomes readable again is read again.
  id.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  id.ctimeNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return id;
}

void IniStore::Refresh() {
  if (m_parsed && (m_batchDepth > 0 || m_dirty)) return;  // keep a consistent view / unsaved changes
  FileId id = StatFile();
  if (m_parsed && id == m_loadedId) return;
  m_loadError.clear();
  std::string text;
  if (id.exists) {
    std::string error;
    if (!ReadWholeFile(m_path, text, &error)) {
      m_loadError = error;
      text.clear();
    }
  }
  Parse(text);
  m_loadedId = id;
  m_parsed = true;
}

void IniStore::Parse(const std::string& text) {
  m_sections.clear();
  m_sectionIndex.clear();
  m_eol = std::string(1, '\n');  // moved in: assigning the literal trips a false -Wrestrict in GCC 12
  bool eolSeen = false;
  m_sections.push_back(Section{});  // lines before the first header
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    Line line;
    if (nl == std::string::npos) {
      line.text = text.substr(pos);
      pos = text.size();
    } else {
      size_t end = nl;
      if (end > pos && text[end - 1] == '\r') --end;
      line.text = text.substr(pos, end - pos);
      line.eol = text.substr(end, nl + 1 - end);
      pos = nl + 1;
      if (!eolSeen) {
        m_eol = line.eol;
        eolSeen = true;
      }
    }
    // An editor's UTF-8 byte-order mark stays in the file but is no part of the first name.
    std::string_view parsed = line.text;
    if (m_sections.size() == 1 && m_sections[0].lines.empty() && parsed.substr(0, 3) == "\xEF\xBB\xBF")
      parsed.remove_prefix(3);
    if (IsHeader(parsed)) {
      Section s;
      s.name = HeaderName(parsed);
      s.hasHeader = true;
      m_sectionIndex.emplace(AsciiLower(s.name), m_sections.size());  // first match wins
      s.lines.push_back(std::move(line));
      m_sections.push_back(std::move(s));
      continue;
    }
    Section& cur = m_sections.back();
    std::string_view key, value;
    if (parsed.size() == line.text.size() && ParseKeyLine(line.text, key, value))
      cur.keys.emplace(AsciiLower(key), cur.lines.size());
    cur.lines.push_back(std::move(line));
  }
}

IniStore::Section* IniStore::FindSection(std::string_view lowerName) {
  auto it = m_sectionIndex.find(std::string(lowerName));
  return it == m_sectionIndex.end() ? nullptr : &m_sections[it->second];
}

std::string IniStore::Serialize() const {
  size_t total = 0;
  for (const Section& s : m_sections)
    for (const Line& l : s.lines) total += l.text.size() + l.eol.size();
  std::string out;
  out.reserve(total);
  for (const Section& s : m_sections)
    for (const Line& l : s.lines) {
      out += l.text;
      out += l.eol;
    }
  return out;
}

// --- reading -------------------------------------------------------------------

std::optional<std::string> IniStore::Get(std::string_view section, std::string_view key) {
  Refresh();
  Section* s = FindSection(AsciiLower(CleanName(section)));
  if (!s) return std::nullopt;
  auto it = s->keys.find(AsciiLower(CleanName(key)));
  if (it == s->keys.end()) return std::nullopt;
  std::string_view k, value;
  ParseKeyLine(s->lines[it->second].text, k, value);
  return ReadBackValue(value);
}

std::string IniStore::GetString(std::string_view section, std::string_view key, std::string_view def) {
  std::optional<std::string> v = Get(section, key);
  return v ? std::move(*v) : std::string(def);
}

int IniStore::GetInt(std::string_view section, std::string_view key, int def) {
  std::optional<std::string> v = Get(section, key);
  return v ? ParseInt(*v) : def;
}

std::vector<std::string> IniStore::SectionNames() {
  Refresh();
  std::vector<std::string> names;
  for (size_t i = 0; i < m_sections.size(); ++i) {
    const Section& s = m_sections[i];
    if (!s.hasHeader) continue;
    auto it = m_sectionIndex.find(AsciiLower(s.name));
    if (it != m_sectionIndex.end() && it->second == i) names.push_back(s.name);
  }
  return names;
}

std::vector<std::pair<std::string, std::string>> IniStore::Entries(std::string_view section) {
  Refresh();
  std::vector<std::pair<std::string, std::string>> out;
  Section* s = FindSection(AsciiLower(CleanName(section)));
  if (!s) return out;
  for (size_t i = 0; i < s->lines.size(); ++i) {
    std::string_view key, value;
    if (!ParseKeyLine(s->lines[i].text, key, value)) continue;
    auto it = s->keys.find(AsciiLower(key));
    if (it != s->keys.end() && it->second == i) out.emplace_back(std::string(key), DecodeValue(value));
  }
  return out;
}

// --- writing -------------------------------------------------------------------

SaveResult IniStore::Set(std::string_view section, std::string_view key, std::string_view value) {
  Refresh();
  if (!m_loadError.empty()) {
    SaveResult refused{false, "Not overwriting a file that could not be read: " + m_loadError};
    if (m_batchDepth > 0 && m_refused.empty()) m_refused = refused.error;
    return refused;
  }
  const std::string sectionName = CleanName(section);
  const std::string keyName = CleanName(key);
  const std::string encoded = EncodeValue(value);
  const std::string lowerKey = AsciiLower(keyName);

  Section* s = FindSection(AsciiLower(sectionName));
  if (s) {
    auto it = s->keys.find(lowerKey);
    if (it != s->keys.end()) {
      Line& line = s->lines[it->second];
      std::string_view oldKey, oldValue;
      ParseKeyLine(line.text, oldKey, oldValue);
      // Same value as read back: the line keeps its spacing and quoting.
      if (DecodeValue(oldValue) == DecodeValue(encoded)) return {};
      std::string text = std::string(oldKey) + "=" + encoded;
      line.text = std::move(text);
    } else {
      // After the section's last non-blank line, so blank lines that separate
      // it from the next section stay where they are.
      size_t at = s->lines.size();
      while (at > (s->hasHeader ? 1u : 0u) && IsBlankLine(s->lines[at - 1].text)) --at;
      if (at > 0 && s->lines[at - 1].eol.empty()) s->lines[at - 1].eol = m_eol;
      s->lines.insert(s->lines.begin() + static_cast<ptrdiff_t>(at), Line{keyName + "=" + encoded, m_eol});
      s->keys.emplace(lowerKey, at);
    }
  } else {
    for (auto it = m_sections.rbegin(); it != m_sections.rend(); ++it) {
      if (it->lines.empty()) continue;
      if (it->lines.back().eol.empty()) it->lines.back().eol = m_eol;
      break;
    }
    Section n;
    n.name = sectionName;
    n.hasHeader = true;
    n.lines.push_back(Line{"[" + sectionName + "]", m_eol});
    n.lines.push_back(Line{keyName + "=" + encoded, m_eol});
    n.keys.emplace(lowerKey, 1);
    m_sectionIndex.emplace(AsciiLower(sectionName), m_sections.size());
    m_sections.push_back(std::move(n));
  }
  m_dirty = true;
  if (m_batchDepth > 0) return {};
  return Flush();
}

void IniStore::BeginBatch() {
  if (m_batchDepth == 0) Refresh();
  ++m_batchDepth;
}

SaveResult IniStore::EndBatch() {
  if (m_batchDepth > 0) --m_batchDepth;
  if (m_batchDepth > 0) return {};
  SaveResult r = Flush();
  if (!m_refused.empty()) {
    // The batch is one save: a refused key fails it like a failed write.
    if (r) r = SaveResult{false, m_refused};
    m_refused.clear();
  }
  return r;
}

SaveResult IniStore::Flush() {
  if (!m_dirty) return {};
  SaveResult r = AtomicFile::Save(m_path, Serialize(), m_mode);
  if (!r) return r;  // stays dirty: the next write tries again
  m_dirty = false;
  ++m_diskWrites;
  m_loadedId = StatFile();
  return r;
}
