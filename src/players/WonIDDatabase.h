#pragma once
// The player database: one per program run, created by the main window while
// it initialises and deleted last when it goes (the deletion saves the file).
//
// Entries live in 128 singly linked chains (bucket = key & 0x7F); a new entry
// goes to the head of its chain, and the file keeps bucket and chain order.
// An index beside the chains serves FindEntry, which returns the entry nearest
// its chain's head when a key and kind occur more than once.
//
// Everything runs on the user-interface thread; nothing is locked.
//
// Pointer lifetime and the change notice: entry pointers handed out stay
// valid until the entry is deleted or the database is cleared. Clear,
// DeleteEntry and every load that reached the entries (a plain load clears
// first) send a change notice to every listener; lists that hold entry
// pointers (player lists, ban list, editor) drop them and look the players up
// again. Other changes (new entries, merged names, group or banned changes)
// keep every pointer valid and send no notice; the caller refreshes its view.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CommandState.h"
#include "core/PlayerDirectory.h"
#include "players/WonIDEntry.h"

class CTextLineReader;
class Clipboard;
class Clock;
class Prompt;

// The pending context-menu request: the player lists and the ban list fill it
// before calling CWonIDDatabase::ExecuteContextCommand.
struct WonIDContextRequest {
  WonIDEntry* entry = nullptr;  // the row's entry, or none
  std::string comment;
  std::string playerName;
  int banned = 0;
  int groupFlags = 0;  // group index
  int isIp = 1;
  uint32_t key = 0;
};

// What the editor dialog opens with for command 33006.
struct WonIDEditorPreset {
  std::string keyText;  // dotted IPv4 or the WonID in unsigned decimal
  int banned = 0;
  int groupFlags = 0;
  std::string playerName;
  std::string comment;
};

// One group item of a player context menu (inserted from position 2 on).
struct WonIDGroupMenuItem {
  int position = 0;
  int id = 0;
  std::string text;
  bool checked = false;
};
struct WonIDGroupMenu {
  std::vector<WonIDGroupMenuItem> items;
  std::vector<int> checkIds;  // existing items to check (33007 and 33062 for a banned entry)
};

// Kind of a change notice. For DeleteEntry the entry is given as an identity to
// compare with: it has left the database and is freed right after the notice.
// Closing comes from the destructor while everything is still there: a listener
// that may outlive the database removes itself then and touches it no more.
enum class WonIDChange { Cleared, EntryDeleted, Loaded, Closing };
using WonIDChangeListener = std::function<void(WonIDChange change, const WonIDEntry* deleted)>;

// Why the last Load failed (for messages and the probe).
enum class WonIDLoadStatus { Ok, Cancelled, EmptyPath, CannotOpen, BadMagic, BadVersion, Damaged };

// Context-menu and main-menu command ids.
namespace WonIDCmd {
inline constexpr int kAdd = 33005;
inline constexpr int kEdit = 33006;
inline constexpr int kBanned = 33007;
inline constexpr int kCopyBanLine = 33008;
inline constexpr int kCopyComment = 33009;
inline constexpr int kCopyNames = 33010;
inline constexpr int kCopyKey = 33011;
inline constexpr int kGroupFirst = 33015;  // group 0; 33015 + group
inline constexpr int kGroupLast = 33046;
inline constexpr int kIpBanned = 33062;
inline constexpr int kIpGroupFirst = 33070;  // group 0 of the IP menu
inline constexpr int kMenuPath = 34000;      // File menu: the current path (disabled)
inline constexpr int kMenuAutoAddAll = 34010;
inline constexpr int kMenuAutoAddRcon = 34011;
inline constexpr int kMenuNoIp = 34012;
inline constexpr int kMenuBlacklist = 2081;
}  // namespace WonIDCmd

// Import rule flags (Load's rules and MergeImportedEntry), by value.
namespace WonIDRules {
inline constexpr int kPlainLoad = 0;
inline constexpr int kReplaceOlder = 1;
inline constexpr int kKeep = 2;
inline constexpr int kReplace = 4;
inline constexpr int kAsk = 8;
}  // namespace WonIDRules

// Kinds and export options of the import/export dialog, by value.
namespace WonIDKinds {
inline constexpr int kWonIDs = 0x10;
inline constexpr int kIps = 0x20;
inline constexpr int kBoth = 0x30;
}  // namespace WonIDKinds
namespace WonIDExportOption {
inline constexpr int kBannedOnly = 0x80;
inline constexpr int kCreated = 0x400;
inline constexpr int kLastEdit = 0x800;
inline constexpr int kAppend = 0x1000;
inline constexpr int kGroup = 0x2000;
inline constexpr int kBannedFlag = 0x4000;
inline constexpr int kComment = 0x8000;
}  // namespace WonIDExportOption
// Import rules of the user-info import.
namespace WonIDImportRule {
inline constexpr int kDontChange = 1;     // existing entries stay as they are
inline constexpr int kKeepGroup = 2;      // existing entries keep group and banned flag
}  // namespace WonIDImportRule

inline constexpr const char* kWonIDDefaultFile = "wonID_db1.wdb";

class CWonIDDatabase : public PlayerDirectory {
 public:
  struct Services {
    Prompt& prompt;        // questions, the import report, load and save errors
    const Clock& clock;    // "now" for created and last-edit times
    Clipboard& clipboard;  // the copy commands
  };

  // The program's database: reads its settings from "orv.ini", creates the
  // default file "wonID_db1.wdb" in `programFolder` when no path is stored and
  // no such file exists, loads the current path and reports a failure. Its
  // destruction saves (see SaveOnExit).
  CWonIDDatabase(std::string programFolder, Services services);
  // A database of its own (tools, tests, benchmarks): no settings, no file
  // until Load or Save, nothing saved on destruction.
  explicit CWonIDDatabase(Services services);
  virtual ~CWonIDDatabase();
  CWonIDDatabase(const CWonIDDatabase&) = delete;
  CWonIDDatabase& operator=(const CWonIDDatabase&) = delete;

  // What the destructor does for the program's database, callable earlier so
  // the main window decides when: writes "WonID_DB_lastPath" and saves to it
  // (asking first when that file failed to load; a failed save is reported),
  // then writes "WonID_DB_Editor_Filters" and "WonID_DB_AutoAdd". Runs once;
  // false when the save failed or was declined.
  bool SaveOnExit();

  // --- file (WonIDFile.cpp) ---
  // Whole database with its groups to `path` through one atomic save. 1 on
  // success (the path becomes the current path); 0 for an empty path or any
  // failure, the old file then intact.
  int Save(const std::string& path);
  // rules 0: plain load (the path becomes the current one); otherwise an
  // import under the WonIDRules flags, ending with the import report. Magic
  // and version are checked before anything changes. A damaged file keeps the
  // complete entries before the damage and gives 0.
  int Load(const std::string& path, bool clearFirst, int rules);
  // A plain load that changes nothing unless the whole file loaded: the file
  // is read into a database of its own, which then replaces entries, groups
  // and the current path. On failure every entry stays and so does the path,
  // so a later save never writes a part over the user's file. 1 on success.
  int LoadReplacing(const std::string& path);
  // Writes an empty database with the current groups to `path`; nothing else
  // changes (the current path stays). 1 on success.
  int SaveEmptyCopy(const std::string& path);
  WonIDLoadStatus LastLoadStatus() const { return m_loadStatus; }
  // The reason of the last failed load or save ("" when it worked); for a
  // damaged file, the byte offset where reading stopped.
  const std::string& LastError() const { return m_lastError; }
  size_t LastLoadErrorOffset() const { return m_loadErrorOffset; }
  // One line on the last failed load: why, and how many entries were kept.
  std::string LoadFailureLine() const;

  // --- entries ---
  void Clear();
  int CountEntries() const;
  // The first entry of the key's chain with that key and kind; key 0: none.
  WonIDEntry* FindEntry(uint32_t key, int isIp) const;
  // A new entry at the head of its chain; no duplicate check.
  WonIDEntry* CreateEntry(uint32_t key, uint32_t flags, const std::string& name, const std::string& comment);
  // A new entry for a player seen on a server, its name stored escaped as
  // MergeNameIntoList stores names, so the next sighting finds it.
  WonIDEntry* CreateSightedEntry(uint32_t key, uint32_t flags, const std::string& name);
  // Merges the name into the entry of key and kind (flags & 0x100), else
  // creates it with the name stored escaped, as the merge stores names.
  WonIDEntry* AddOrMergeEntry(uint32_t key, uint32_t flags, const std::string& name, const std::string& comment);
  // Sets flags, names list and comment (the key never changes).
  WonIDEntry* UpdateEntry(WonIDEntry* entry, uint32_t key, uint32_t flags, const std::string& names,
                          const std::string& comment);
  void DeleteEntry(WonIDEntry* entry);
  // Without add: 1 when the name is in the entry's list. With add: puts it in
  // front when missing; 1. 0 for no entry or a name that is empty or blank.
  int MergeNameIntoList(WonIDEntry* entry, const std::string& name, bool add);
  // Visits every entry in file order (buckets 0-127, each chain from its head).
  // The visit may change an entry but must not delete one.
  void ForEachEntry(const std::function<void(WonIDEntry&)>& visit) const;
  // The head of bucket 0-127 (for walks that need the chain itself).
  WonIDEntry* BucketHead(int bucket) const { return m_buckets[bucket & 0x7F]; }

  uint32_t GetNameColor(const WonIDEntry* entry) const;
  uint32_t GetCommentColor(const WonIDEntry* entry) const;

  // --- groups ---
  void ResetGroups();
  const WonIDGroupTable& Groups() const { return m_groups; }
  WonIDGroupTable& Groups() { return m_groups; }

  // --- imports (WonIDMerge.cpp) ---
  // Takes the imported entry over: added at its chain's head, or merged into
  // the existing entry under the rules and freed. 1 when added or replaced.
  int MergeImportedEntry(std::unique_ptr<WonIDEntry> imported, int rules);
  void ResetImportCounters();
  void ShowImportReport();
  int Added() const { return m_added; }
  int Ignored() const { return m_ignored; }
  int Updated() const { return m_updated; }
  int Processed() const { return m_processed; }

  // --- other formats (WonIDImport.cpp, WonIDExport.cpp) ---
  // All give 1 on success (also when nothing was read) and 0 when the file
  // cannot be opened or written. Imports zero the counters and end with the
  // import report. `kinds`: WonIDKinds bits; `groupFlags`: group index, + 0x80
  // to mark entries banned; `groupMask`: bit g exports group g.
  int ImportOtherToolDatabase(const std::string& path, int rules);
  int ImportUserInfoIni(const std::string& path, int kinds, int groupFlags, int importRules);
  int ImportBannedCfg(const std::string& path, int kinds, int groupFlags, int keepExisting);
  int ExportBannedCfg(const std::string& path, int options, uint32_t groupMask);
  int ExportTextFile(const std::string& path, int options, uint32_t groupMask);

  // --- menus and context commands (WonIDContext.cpp) ---
  // File menu: 34000 disabled with the current path as text; 34010, 34011,
  // 34012 and 2081 checked from the auto-add flags; 34012 enabled only while
  // flag 1 or 2 is set.
  CommandStateTable UpdateMenu() const;
  // The group items of a player context menu for the entry (none without one).
  WonIDGroupMenu InsertGroupMenuItems(const WonIDEntry* entry) const;
  WonIDContextRequest& Request() { return m_request; }
  // Runs one WonID context command (33005-33011, 33015-33046) on the pending
  // request, then resets the request.
  void ExecuteContextCommand(int command);
  // Opens the editor for command 33006 (none: the command does nothing).
  void SetEditorHook(std::function<void(CWonIDDatabase&, const WonIDEditorPreset&)> hook) {
    m_editorHook = std::move(hook);
  }

  // --- change notice ---
  // A listener still there after the Closing notice would be left pointing at
  // a freed database: the sanitizer build stops the program there with a
  // message, so the order that caused it shows plainly.
  int AddChangeListener(WonIDChangeListener listener);
  void RemoveChangeListener(int id);

  // --- what the server player table asks (WonIDDirectory.cpp) ---
  WonIDEntry* FindPlayerEntry(uint32_t key, int isIp) override;
  WonIDEntry* LinkServerPlayer(uint32_t key, int isIp, const std::string& name) override;
  std::string PlayerNamesText(const WonIDEntry& entry) const override;
  std::string PlayerComment(const WonIDEntry& entry) const override;
  int PlayerImage(const WonIDEntry& entry) const override;
  int AddLinkListener(std::function<void(const WonIDEntry* deleted)> listener) override;
  void RemoveLinkListener(int id) override;

  // --- state ---
  int ViewFlags() const { return m_viewFlags; }
  void SetViewFlags(int flags) { m_viewFlags = flags; }
  int AutoAddFlags() const { return m_autoAddFlags; }
  void SetAutoAddFlags(int flags) { m_autoAddFlags = flags; }
  bool LastSaveSucceeded() const { return m_lastSaveSucceeded != 0; }
  const std::string& ProgramFolder() const { return m_programFolder; }
  const std::string& CurrentPath() const { return m_currentPath; }
  void SetCurrentPath(std::string path) { m_currentPath = std::move(path); }
  // The file at this path exists but failed to load: it is never saved over
  // without asking.
  const std::string& FailedLoadPath() const { return m_failedLoadPath; }
  // Whether the current file may be written: always, unless it is the file
  // that failed to load; then the user is asked, with No (keep the file, drop
  // this session's changes) as the default answer.
  bool MayReplaceCurrentFile();

  uint32_t Now() const;

 private:
  void PushEntry(WonIDEntry* entry);  // at its chain's head, indexed
  void Reindex(uint32_t key, bool isIp);
  void FreeAllEntries();
  void Notify(WonIDChange change, const WonIDEntry* entry);
  void RefuseListenersLeft() const;
  // Line imports: zeroes the counters and opens the file (false, with the
  // error set, when it cannot be opened).
  bool OpenLineImport(CTextLineReader& reader, const std::string& path);
  // A new entry for an imported key, counted as added.
  void AddImportedKey(uint32_t key, uint32_t flags, std::string names, uint32_t now);
  // Every import ends here: the change notice, the report, success.
  int FinishImport();
  static uint64_t IndexKey(uint32_t key, bool isIp) { return (static_cast<uint64_t>(key) << 1) | (isIp ? 1 : 0); }

  Services m_services;
  bool m_programDatabase = false;
  bool m_exitDone = false;
  int m_viewFlags = 0;
  int m_autoAddFlags = 6;
  WonIDContextRequest m_request;
  int m_added = 0, m_ignored = 0, m_updated = 0, m_processed = 0;
  int m_lastSaveSucceeded = 1;
  std::string m_programFolder;
  std::string m_currentPath;
  std::string m_failedLoadPath;
  WonIDEntry* m_buckets[128] = {};
  int m_count = 0;
  struct Index;
  std::unique_ptr<Index> m_index;
  WonIDGroupTable m_groups;
  std::function<void(CWonIDDatabase&, const WonIDEditorPreset&)> m_editorHook;
  std::vector<std::pair<int, WonIDChangeListener>> m_listeners;
  int m_nextListenerId = 1;
  WonIDLoadStatus m_loadStatus = WonIDLoadStatus::Ok;
  std::string m_lastError;
  size_t m_loadErrorOffset = 0;
};
