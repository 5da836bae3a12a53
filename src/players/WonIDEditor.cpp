#include "players/WonIDEditor.h"

#include <algorithm>

#include "core/ServerPlayerTable.h"
#include "platform/FileChooser.h"
#include "platform/Prompt.h"

namespace {

// Auto-add flags paused while the editor is open.
constexpr int kPausedAutoAdd = 1 | 2 | 4 | 8 | 0x10;

}  // namespace

CWonIDEditor::CWonIDEditor(CWonIDDatabase& db, Prompt& prompt, FileChooser& files, Hooks hooks)
    : m_db(&db), m_prompt(prompt), m_files(files), m_hooks(std::move(hooks)) {
  m_savedAutoAdd = m_db->AutoAddFlags();
  m_db->SetAutoAddFlags(m_savedAutoAdd & ~kPausedAutoAdd);
  m_filter.hideNameless = (m_db->ViewFlags() & 2) != 0;
  m_filter.bannedOnly = (m_db->ViewFlags() & 4) != 0;
  // Entries that leave the database (or a load or clear by anyone else)
  // leave the rows at once: no row ever points at a freed entry.
  m_listener = m_db->AddChangeListener([this](WonIDChange change, const WonIDEntry* gone) {
    if (change == WonIDChange::Closing) {
      // Its entries go with it; the exit save after this notice writes the
      // adding flags as the user left them.
      LetGo();
      m_rows.clear();
      m_selection.clear();
      m_loadedFrom = nullptr;
      m_mark = -1;
      m_keyValid = m_apply = m_deleteEnabled = false;
      NotifyRows();
      return;
    }
    if (m_ownChange) return;
    if (change == WonIDChange::EntryDeleted) {
      const int row = RowOf(gone);
      if (row < 0) return;
      m_rows.erase(m_rows.begin() + row);
      m_selection.clear();
      m_loadedFrom = nullptr;
      m_mark = -1;
      NotifyRows();
      return;
    }
    RefillList();
  });
}

CWonIDEditor::~CWonIDEditor() { LetGo(); }

void CWonIDEditor::LetGo() {
  if (!m_db) return;
  m_db->RemoveChangeListener(m_listener);
  // Flags changed meanwhile outside the paused ones stay; the paused ones come back.
  m_db->SetAutoAddFlags((m_db->AutoAddFlags() & ~kPausedAutoAdd) | (m_savedAutoAdd & kPausedAutoAdd));
  m_db = nullptr;
}

void CWonIDEditor::NotifyRows() {
  if (m_hooks.rowsChanged) m_hooks.rowsChanged();
}

int CWonIDEditor::RowOf(const WonIDEntry* entry) const {
  if (!entry) return -1;
  const auto it = std::find(m_rows.begin(), m_rows.end(), entry);
  return it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
}

void CWonIDEditor::RefillList() {
  if (!m_db) return;
  // Keep the selected entries selected where they are still listed.
  std::vector<const WonIDEntry*> selected;
  for (int row : m_selection) selected.push_back(m_rows[row]);
  const WonIDEntry* markEntry = m_mark >= 0 && m_mark < static_cast<int>(m_rows.size()) ? m_rows[m_mark] : nullptr;
  m_db->SetViewFlags(m_filter.ViewFlags());
  std::vector<WonIDEntry*> rows;
  rows.reserve(static_cast<size_t>(m_db->CountEntries()));
  m_db->ForEachEntry([&](WonIDEntry& e) {
    if (m_filter.Passes(e)) rows.push_back(&e);
  });
  m_rows = std::move(rows);
  // Old pointers are only compared, never read: they may be gone.
  Sort(m_sortColumn, m_sortAscending);
  std::vector<int> again;
  if (!selected.empty()) {
    for (size_t r = 0; r < m_rows.size(); ++r)
      if (std::find(selected.begin(), selected.end(), m_rows[r]) != selected.end()) again.push_back(static_cast<int>(r));
  }
  m_selection = std::move(again);
  m_mark = RowOf(markEntry);
  NotifyRows();
  SyncEditFields(1);
}

void CWonIDEditor::Sort(int column, bool ascending) {
  m_sortColumn = column;
  m_sortAscending = ascending;
  std::vector<WonIDEntry*> selected;
  for (int row : m_selection) selected.push_back(m_rows[row]);
  WonIDEntry* markEntry = m_mark >= 0 && m_mark < static_cast<int>(m_rows.size()) ? m_rows[m_mark] : nullptr;
  std::stable_sort(m_rows.begin(), m_rows.end(), [&](const WonIDEntry* a, const WonIDEntry* b) {
    return CompareRows(*a, *b, column, ascending) < 0;
  });
  if (!selected.empty() || markEntry) {
    std::vector<int> again;
    for (size_t r = 0; r < m_rows.size(); ++r)
      if (std::find(selected.begin(), selected.end(), m_rows[r]) != selected.end()) again.push_back(static_cast<int>(r));
    m_selection = std::move(again);
    m_mark = RowOf(markEntry);
  }
}

void CWonIDEditor::AdoptOrder(std::vector<WonIDEntry*> rows, int column, bool ascending) {
  m_sortColumn = column < 0 ? m_sortColumn : column;
  m_sortAscending = ascending;
  if (rows.size() == m_rows.size()) m_rows = std::move(rows);
}

void CWonIDEditor::SetSelection(std::vector<int> rows) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::erase_if(rows, [this](int r) { return r < 0 || r >= static_cast<int>(m_rows.size()); });
  m_selection = std::move(rows);
}

void CWonIDEditor::SyncEditFields(int mode) {
  if ((mode == 1 || mode == 2) && m_selection.empty()) m_loadedFrom = nullptr;
  if ((mode == 1 || mode == 2) && !m_selection.empty()) {
    const WonIDEntry& e = *m_rows[m_selection.front()];
    m_fields.keyText = FormatWonIDKey(e.key, e.IsIp());
    m_fields.namesText = GetNamesDisplayText(e.names);
    m_fields.comment = e.comment;
    m_fields.group = e.Group();
    m_fields.banned = e.IsBanned();
    m_keyValid = true;
    m_loaded = m_fields;
    m_loadedFrom = &e;
  }
  const WonIDKeyField k = ParseKeyField(m_fields.keyText);
  m_keyValid = k.valid;
  const bool exists = k.valid && m_db && m_db->FindEntry(k.key, k.isIp) != nullptr;
  m_apply = !m_selection.empty() && exists;
  m_deleteEnabled = !m_selection.empty() && exists;
}

void CWonIDEditor::OnKeyChanged() {
  if (!m_db) return;
  const WonIDKeyField k = ParseKeyField(m_fields.keyText);
  WonIDEntry* e = k.valid ? m_db->FindEntry(k.key, k.isIp) : nullptr;
  if (!e) {
    m_mark = -1;
    SyncEditFields(4);
    return;
  }
  int row = RowOf(e);
  if (row < 0) {
    m_rows.push_back(e);
    row = static_cast<int>(m_rows.size()) - 1;
    NotifyRows();
  }
  m_selection = {row};
  m_mark = row;
  SyncEditFields(2);
}

void CWonIDEditor::OnAddOrApply() {
  if (!m_db) return;
  const WonIDKeyField k = ParseKeyField(m_fields.keyText);
  if (!k.valid) return;
  const uint32_t flags = static_cast<uint32_t>(m_fields.group & 0x1F) | (m_fields.banned ? WonIDFlag::kBanned : 0) |
                         (k.isIp ? WonIDFlag::kIp : 0);
  WonIDEntry* target = m_db->FindEntry(k.key, k.isIp);
  // Fields not filled from the selection count as changed.
  const bool loaded = !m_selection.empty() && m_loadedFrom == m_rows[m_selection.front()];
  const bool namesChanged = !loaded || m_fields.namesText != m_loaded.namesText;
  const bool commentChanged = !loaded || m_fields.comment != m_loaded.comment;
  const bool groupChanged = !loaded || m_fields.group != m_loaded.group;
  const bool bannedChanged = !loaded || m_fields.banned != m_loaded.banned;
  if (target) {
    if (m_selection.size() == 1) {
      WonIDEntry* e = m_rows[m_selection.front()];
      const std::string names = namesChanged ? NormalizeNamesList(m_fields.namesText) : e->names;
      m_db->UpdateEntry(e, k.key, flags, names, m_fields.comment);
    } else {
      for (int row : m_selection) {
        WonIDEntry* e = m_rows[row];
        uint32_t own = e->flags & (WonIDFlag::kIp | WonIDFlag::kGroupMask | WonIDFlag::kBanned);
        if (groupChanged) own = (own & ~WonIDFlag::kGroupMask) | (flags & WonIDFlag::kGroupMask);
        if (bannedChanged) own = (own & ~WonIDFlag::kBanned) | (flags & WonIDFlag::kBanned);
        m_db->UpdateEntry(e, e->key, own, e->names, commentChanged ? m_fields.comment : e->comment);
      }
    }
  } else {
    target = m_db->CreateEntry(k.key, flags, "", m_fields.comment);
    target->names = NormalizeNamesList(m_fields.namesText);
    m_rows.push_back(target);
  }
  Sort(m_sortColumn, m_sortAscending);
  const int row = RowOf(target);
  if (row >= 0 && (m_selection.size() <= 1 || std::find(m_selection.begin(), m_selection.end(), row) == m_selection.end()))
    m_selection = {row};
  m_mark = row;
  NotifyRows();
  SyncEditFields(3);
}

void CWonIDEditor::OnDelete() {
  if (!m_deleteEnabled || m_selection.empty()) return;
  std::vector<WonIDEntry*> doomed;
  for (int row : m_selection) doomed.push_back(m_rows[row]);
  const int firstRow = m_selection.front();
  m_rows.clear();
  m_selection.clear();
  m_mark = -1;
  m_ownChange = true;
  for (WonIDEntry* e : doomed) m_db->DeleteEntry(e);
  m_ownChange = false;
  RefillList();
  if (!m_rows.empty()) {
    const int row = std::min(firstRow, static_cast<int>(m_rows.size()) - 1);
    m_selection = {row};
    m_mark = row;
  }
  if (m_hooks.databaseChanged) m_hooks.databaseChanged();
  NotifyRows();
  SyncEditFields(1);
}

void CWonIDEditor::OnViewCommand(int id) {
  switch (id) {
    case WonIDEditorCmd::kViewAll: m_filter.ViewAll(); break;
    case WonIDEditorCmd::kBannedOnly: m_filter.bannedOnly = !m_filter.bannedOnly; break;
    case WonIDEditorCmd::kHideNameless: m_filter.hideNameless = !m_filter.hideNameless; break;
    case WonIDEditorCmd::kHideAutoAdded: m_filter.ToggleAutoAdded(); break;
    case WonIDEditorCmd::kHideNone: m_filter.ToggleNone(); break;
    default: return;
  }
  RefillList();
}

bool CWonIDEditor::FindNext(const std::string& text, int flags) {
  const int row = FindNextRow(m_rows, m_mark, text, flags);
  if (row < 0) {
    m_prompt.Message("Found no more entries!", "Find in Wonid / IP database", PromptIcon::Information);
    return false;
  }
  m_selection = {row};
  m_mark = row;
  NotifyRows();
  SyncEditFields(1);
  return true;
}

// --- File menu ---------------------------------------------------------------------

bool CWonIDEditor::SaveCurrentFirst() {
  const std::string& path = m_db->CurrentPath();
  if (path.empty()) return true;
  // A file that failed to load at start-up is not written over unasked.
  if (!m_db->MayReplaceCurrentFile()) return true;
  if (m_db->Save(path)) return true;
  // Yes goes on without the unsaved changes: Enter stops.
  return m_prompt.AskWithDefault("Error saving current WonID database!\n\nContinue?", kWonIDErrorCaption,
                                 PromptButtons::YesNo, PromptIcon::Error, PromptAnswer::No) == PromptAnswer::Yes;
}

void CWonIDEditor::Changed() {
  if (m_hooks.databaseChanged) m_hooks.databaseChanged();
}

void CWonIDEditor::OnFileCommand(int id) {
  if (!m_db) return;
  using namespace WonIDEditorCmd;
  auto error = [this](const std::string& text, PromptButtons buttons = PromptButtons::Ok) {
    m_prompt.Ask(text, kWonIDErrorCaption, buttons, PromptIcon::Error);
  };
  bool refreshViews = false;
  switch (id) {
    case kNew: {
      const auto path = m_files.SaveFile(kWdbFilter, "wdb");
      if (!path) return;
      if (!SaveCurrentFirst()) break;
      // The new file is written before anything is emptied: on failure the
      // entries and the path stay, so the exit save cannot empty the old file.
      if (!m_db->SaveEmptyCopy(*path)) {
        error("Error saving current WonID database (" + *path + ")!\n\nContinue?", PromptButtons::YesNo);
        break;
      }
      m_rows.clear();
      m_selection.clear();
      m_mark = -1;
      m_db->Clear();
      m_db->SetCurrentPath(*path);
      refreshViews = true;
      break;
    }
    case kLoad: {
      const auto path = m_files.OpenFile(kWdbFilter, "wdb");
      if (!path) return;
      if (!SaveCurrentFirst()) break;
      if (!m_db->LoadReplacing(*path)) error("Error loading WonID database (" + *path + ")!");
      refreshViews = true;
      break;
    }
    case kSaveAs: {
      const auto path = m_files.SaveFile(kWdbFilter, "wdb");
      if (!path) return;
      if (!m_db->Save(*path))
        error("Error saving current WonID database (" + *path + ")!\n\nContinue?", PromptButtons::YesNo);
      break;
    }
    case kImportWdb:
    case kImportOtherTool: {
      const bool ours = id == kImportWdb;
      const auto path = m_files.OpenFile(ours ? kWdbFilter : kOtherToolFilter, ours ? "wdb" : "db1");
      if (!path) return;
      const std::optional<int> rules = m_hooks.askImportRules ? m_hooks.askImportRules(ours) : std::nullopt;
      if (!rules) return;
      const int ok = ours ? m_db->Load(*path, false, *rules) : m_db->ImportOtherToolDatabase(*path, *rules);
      if (!ok)
        error(std::string(ours ? "Error importing WonID database (" : "Error importing HLSW WonID database (") +
              *path + ")!");
      refreshViews = true;
      break;
    }
    case kExportText:
    case kImportBanned:
    case kExportBanned:
    case kImportUserInfo: {
      const int mode = id == kExportText     ? WonIDImportExportMode::ExportText
                       : id == kImportBanned ? WonIDImportExportMode::ImportBanned
                       : id == kExportBanned ? WonIDImportExportMode::ExportBanned
                                             : WonIDImportExportMode::ImportUserInfo;
      if (m_hooks.importExport) m_hooks.importExport(mode);
      refreshViews = mode == WonIDImportExportMode::ImportBanned || mode == WonIDImportExportMode::ImportUserInfo;
      break;
    }
    default: return;
  }
  RefillList();
  if (refreshViews) Changed();
}

// --- import/export dialog and rules dialog --------------------------------------------

const char* ImportExportFilter(int mode) {
  switch (mode) {
    case WonIDImportExportMode::ExportText:
      return "WonID Database textfile (*.txt)|*.txt|Excel csv file (*.csv)|*.csv|All Files (*.*)|*.*||";
    case WonIDImportExportMode::ImportUserInfo: return "Userinfo AM plugin database(*.ini)|*.ini|All Files (*.*)|*.*||";
    default: return "banned.cfg (*.cfg)|*.cfg|cfg Files (*.cfg)|*.cfg|All Files (*.*)|*.*||";
  }
}

bool RunImportExport(CWonIDDatabase& db, Prompt& prompt, FileChooser& files, int mode,
                     const WonIDImportExportOptions& o) {
  const bool import = mode == WonIDImportExportMode::ImportBanned || mode == WonIDImportExportMode::ImportUserInfo;
  const std::string ext = mode == WonIDImportExportMode::ExportText       ? "txt"
                          : mode == WonIDImportExportMode::ImportUserInfo ? "ini"
                                                                          : "cfg";
  const auto path = import ? files.OpenFile(ImportExportFilter(mode), ext) : files.SaveFile(ImportExportFilter(mode), ext);
  if (!path) return false;
  const int options = o.exportOptions | o.kinds;
  int ok = 0;
  switch (mode) {
    case WonIDImportExportMode::ImportBanned:
      ok = db.ImportBannedCfg(*path, o.kinds, o.groupFlags, o.importRules == WonIDImportRule::kDontChange);
      break;
    case WonIDImportExportMode::ExportText: ok = db.ExportTextFile(*path, options, o.groupMask); break;
    case WonIDImportExportMode::ExportBanned: ok = db.ExportBannedCfg(*path, options, o.groupMask); break;
    case WonIDImportExportMode::ImportUserInfo:
      ok = db.ImportUserInfoIni(*path, o.kinds, o.groupFlags, o.importRules);
      break;
    default: return false;
  }
  if (!ok) {
    std::string text = (import ? "Error importing *.cfg file (" : "Error exporting *.cfg file (") + *path + ")!";
    if (!db.LastError().empty()) text += "\n\n" + db.LastError();
    prompt.Ask(text, kWonIDErrorCaption, PromptButtons::Ok, PromptIcon::Error);
  }
  return true;
}

int ImportRulesResult(bool promptEach, bool olderCheck, int radio, bool times) {
  if (promptEach) return WonIDRules::kAsk | (times && olderCheck ? WonIDRules::kReplaceOlder : 0);
  if (radio == 2 && times) return WonIDRules::kReplaceOlder;
  if (radio == 1) return WonIDRules::kKeep;
  return WonIDRules::kReplace;
}
