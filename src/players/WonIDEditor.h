#pragma once
// The player database editor without its window: the listed rows, the view
// filter, the edit fields and button states, add/apply, delete, find and the
// File menu. The dialog shows what this holds and forwards the user's input.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "players/WonIDDatabase.h"
#include "players/WonIDEditorText.h"

class FileChooser;
class Prompt;

// Editor menu and control ids.
namespace WonIDEditorCmd {
inline constexpr int kAddApply = 1;
inline constexpr int kClose = 2;
inline constexpr int kDelete = 1319;
inline constexpr int kEditGroups = 1082;
inline constexpr int kStatistics = 5052;
inline constexpr int kStatisticsMenu = 35013;
inline constexpr int kNew = 34002;
inline constexpr int kLoad = 34003;
inline constexpr int kSaveAs = 34004;
inline constexpr int kImportWdb = 34005;
inline constexpr int kImportOtherTool = 34006;
inline constexpr int kExportText = 34007;
inline constexpr int kImportBanned = 34008;
inline constexpr int kExportBanned = 34009;
inline constexpr int kImportUserInfo = 35012;
inline constexpr int kViewAll = 35003;
inline constexpr int kBannedOnly = 35005;
inline constexpr int kHideNameless = 35006;
inline constexpr int kHideAutoAdded = 35007;
inline constexpr int kHideNone = 35008;
inline constexpr int kFind = 35010;
inline constexpr int kFindNext = 35011;
}  // namespace WonIDEditorCmd

// Modes of the import/export dialog.
namespace WonIDImportExportMode {
enum : int { ImportBanned = 0, ExportText = 1, ExportBanned = 2, ImportUserInfo = 3 };
}

inline constexpr const char* kWonIDErrorCaption = "ORV Error";
inline constexpr const char* kWdbFilter = "ORV WonID Database (*.wdb)|*.wdb||";
inline constexpr const char* kOtherToolFilter = "HLSW WonID Database (*.db1,*.db2)|*.db1;*.db2||";

struct WonIDEditFields {
  std::string keyText;
  std::string namesText;
  std::string comment;
  int group = 0;
  bool banned = false;
};

// What the import/export dialog hands to the operation.
struct WonIDImportExportOptions {
  int kinds = 0x10;      // WonIDKinds
  int exportOptions = 0; // WonIDExportOption bits besides the kind
  uint32_t groupMask = 0xFFFFFFFFu;
  int groupFlags = 0;    // group index, + 0x80 banned
  int importRules = 0;   // WonIDImportRule
};
// The dialog's OK: asks for the file and runs the operation; a failure is
// reported. False when no file was chosen.
bool RunImportExport(CWonIDDatabase& db, Prompt& prompt, FileChooser& files, int mode,
                     const WonIDImportExportOptions& options);
// The file filter and default extension of a mode.
const char* ImportExportFilter(int mode);

// The import rules dialog's result from its controls: `radio` 0 "Replace
// existing entries", 1 "Keep existing entries", 2 "Replace older existing
// entries only".
int ImportRulesResult(bool promptEach, bool olderCheck, int radio, bool times);

class CWonIDEditor {
 public:
  struct Hooks {
    // The import rules dialog (times: the file carries edit times); nothing when cancelled.
    std::function<std::optional<int>(bool times)> askImportRules;
    // The import/export dialog of a mode.
    std::function<void(int mode)> importExport;
    // The main window's refresh after loads, imports and deletions.
    std::function<void()> databaseChanged;
    // The rows were rebuilt (the view resets); the selection changed.
    std::function<void()> rowsChanged;
  };

  // Pauses automatic adding (flags 1, 2, 4, 8, 0x10) until destroyed. Should
  // the database end first, the pause is lifted as it goes, the rows empty,
  // and nothing the editor is asked afterwards reaches the database.
  CWonIDEditor(CWonIDDatabase& db, Prompt& prompt, FileChooser& files, Hooks hooks);
  ~CWonIDEditor();
  CWonIDEditor(const CWonIDEditor&) = delete;
  CWonIDEditor& operator=(const CWonIDEditor&) = delete;

  // While the database is there.
  CWonIDDatabase& Database() { return *m_db; }
  const std::vector<WonIDEntry*>& Rows() const { return m_rows; }
  WonIDViewFilter& Filter() { return m_filter; }
  WonIDEditFields& Fields() { return m_fields; }

  // --- rows ---
  void RefillList();
  void Sort(int column, bool ascending);
  int SortColumn() const { return m_sortColumn; }
  bool SortAscending() const { return m_sortAscending; }
  int RowOf(const WonIDEntry* entry) const;
  // Takes the rows in the order a view sorted them (same entries).
  void AdoptOrder(std::vector<WonIDEntry*> rows, int column, bool ascending);

  // --- selection (row indices, ascending) ---
  const std::vector<int>& Selection() const { return m_selection; }
  void SetSelection(std::vector<int> rows);
  int SelectionMark() const { return m_mark; }
  void SetSelectionMark(int row) { m_mark = row; }

  // --- edit fields ---
  // Modes 1 and 2 take the first selected entry into the fields.
  void SyncEditFields(int mode);
  // The key field changed: selects the typed key's entry (listing it when
  // the filter hides it).
  void OnKeyChanged();
  bool KeyValid() const { return m_keyValid; }
  bool ApplyMode() const { return m_apply; }
  bool DeleteEnabled() const { return m_deleteEnabled; }
  bool NamesAndKeyEnabled() const { return m_selection.size() < 2; }

  // Apply on the selected rows takes only what the user changed since the
  // fields were filled from the selection: an untouched names field keeps the
  // entry's list as stored, and with several rows each keeps its own group,
  // banned mark and comment unless that control was changed.
  void OnAddOrApply();
  void OnDelete();

  // --- view menu ---
  void OnViewCommand(int id);

  // --- find ---
  // Selects the next match; false (and the message) when there is none.
  bool FindNext(const std::string& text, int flags);

  // --- File menu ---
  void OnFileCommand(int id);

 private:
  bool SaveCurrentFirst();
  void Changed();
  void NotifyRows();
  // Lifts the pause and stops listening; the database is not reached again.
  void LetGo();

  CWonIDDatabase* m_db;
  Prompt& m_prompt;
  FileChooser& m_files;
  Hooks m_hooks;
  int m_savedAutoAdd = 0;
  int m_listener = -1;
  bool m_ownChange = false;
  std::vector<WonIDEntry*> m_rows;
  std::vector<int> m_selection;
  int m_mark = -1;
  WonIDViewFilter m_filter;
  WonIDEditFields m_fields;
  // The fields as filled from the first selected entry (compared only).
  WonIDEditFields m_loaded;
  const WonIDEntry* m_loadedFrom = nullptr;
  int m_sortColumn = WonIDColumn::LastEdit;
  bool m_sortAscending = true;
  bool m_keyValid = false;
  bool m_apply = false;
  bool m_deleteEnabled = false;
};
