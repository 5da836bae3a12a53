#pragma once
// An INI file with the private-profile semantics orv's settings rely on:
// names match without case and the first match wins, values are trimmed and
// lose one pair of enclosing quotes, a missing key yields the caller's
// default. A write changes only the line it concerns; every other line,
// comment and unknown key stays byte for byte. The file is parsed once and
// parsed again only when it changed on disk.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/AtomicFile.h"

class IniStore {
 public:
  // `mode` is the mode of the file when it is written (orv.ini holds passwords).
  explicit IniStore(std::string path, unsigned mode = 0600);
  IniStore(const IniStore&) = delete;
  IniStore& operator=(const IniStore&) = delete;
  ~IniStore();

  const std::string& Path() const { return m_path; }

  // The value of a key, or nothing when the section or key is missing.
  std::optional<std::string> Get(std::string_view section, std::string_view key);
  std::string GetString(std::string_view section, std::string_view key, std::string_view def);
  int GetInt(std::string_view section, std::string_view key, int def);

  // Writes one key (added at the end of its section, or in a new section at the
  // end of the file). Outside a batch the file is written at once.
  SaveResult Set(std::string_view section, std::string_view key, std::string_view value);

  // All writes between Begin and End reach the disk as one file write.
  // Nested batches are fine; the outermost End writes, and reports a write
  // that was refused inside the batch.
  void BeginBatch();
  SaveResult EndBatch();
  class Batch {
   public:
    explicit Batch(IniStore& store) : m_store(store) { m_store.BeginBatch(); }
    ~Batch() {
      if (!m_ended) m_store.EndBatch();
    }
    SaveResult End() {
      m_ended = true;
      return m_store.EndBatch();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    IniStore& m_store;
    bool m_ended = false;
  };

  // Writes pending changes now (nothing to do when there are none).
  SaveResult Flush();

  // Sections and their keys in file order (first occurrence only), for tools;
  // values as stored (line breaks still escaped).
  std::vector<std::string> SectionNames();
  std::vector<std::pair<std::string, std::string>> Entries(std::string_view section);

  // How many times the file was written; for tests and benchmarks.
  size_t DiskWrites() const { return m_diskWrites; }
  // Set when the file exists but could not be read; writes are then refused so
  // the user's file is never replaced by a partial state.
  const std::string& LoadError() const { return m_loadError; }

  // Parsing and encoding rules, shared with tests.
  static int ParseInt(std::string_view value);
  static std::string CleanName(std::string_view name);       // key and section names
  static std::string EncodeValue(std::string_view value);    // as written after "="
  static std::string DecodeValue(std::string_view raw);      // trimmed, one quote pair dropped
  static std::string ReadBackValue(std::string_view raw);    // decoded, line breaks restored (Get)

 private:
  struct Line {
    std::string text;  // without its line ending
    std::string eol;   // "\n", "\r\n" or "" (last line without one)
  };
  struct Section {
    std::string name;  // as written; empty for the lines before the first header
    bool hasHeader = false;
    std::vector<Line> lines;                      // header line first when there is one
    std::unordered_map<std::string, size_t> keys;  // lower-case key -> first line
  };
  struct FileId {
    bool exists = false;
    uint64_t dev = 0, ino = 0, size = 0;
    int64_t mtimeNs = 0, ctimeNs = 0;
    bool operator==(const FileId&) const = default;
  };

  void Refresh();
  void Parse(const std::string& text);
  static bool ParseKeyLine(std::string_view text, std::string_view& key, std::string_view& value);
  FileId StatFile() const;
  std::string Serialize() const;
  Section* FindSection(std::string_view lowerName);

  std::string m_path;
  unsigned m_mode;
  std::vector<Section> m_sections;
  std::unordered_map<std::string, size_t> m_sectionIndex;  // lower-case name -> first section
  std::string m_eol = "\n";
  FileId m_loadedId;
  bool m_parsed = false;
  bool m_dirty = false;
  int m_batchDepth = 0;
  size_t m_diskWrites = 0;
  std::string m_loadError;
  std::string m_refused;  // first write refused inside the current batch
};
