// The server manager's list file, recent files, File-menu list commands and find.
#include <algorithm>
#include <cctype>
#include <sys/stat.h>

#include "core/ServerListFile.h"
#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "platform/FileChooser.h"
#include "platform/Prompt.h"

namespace {
constexpr const char* kListFilter = "Orvane Server List (*.cfg)|*.cfg||";
constexpr const char* kListExt = "cfg";

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}
bool SameIgnoringCase(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }
bool FileExists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}
// The same file on disk (a link or another spelling of the path counts).
bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat sa{}, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}
// Servers in a list file's image: the header's count, or any record bytes in a
// file of a version without one.
bool ImageHoldsServers(const std::string& image) {
  if (!ServerListFile::StartsWithMagic(image)) return !image.empty();
  if (image.size() < 9) return image.size() > 5;
  if (static_cast<signed char>(image[4]) < 2) return image.size() > 5;
  return (static_cast<uint8_t>(image[5]) | static_cast<uint8_t>(image[6]) | static_cast<uint8_t>(image[7]) |
          static_cast<uint8_t>(image[8])) != 0;
}
bool FileHoldsServers(const std::string& path) {
  std::string head;
  if (!ReadWholeFile(path, head, nullptr, kServerListFileLimit)) return false;
  return ImageHoldsServers(head);
}
}  // namespace

std::string DefaultServerListFile() { return DataFolder() + "/" + kDefaultServerListName; }

const std::string& CServerManager::CurrentListFile() const { return m_settings.m_LastFiles[0]; }

bool CServerManager::ConfirmOverwriteOfUnreadFile(const std::string& path) {
  if (m_unreadFile.empty() || m_unreadFile != path || !FileExists(path)) return true;
  const std::string what = m_unreadFilePartly
                               ? " could not be read completely. Saving now replaces it with the servers "
                                 "that were read."
                               : " could not be read. Saving now replaces it with the servers in the list.";
  // Yes replaces a file the program never read: Enter keeps it.
  const bool yes = m_prompt.AskWithDefault("The server list file " + path + what + "\n\nDo you want to overwrite it?",
                                           "Confirm saving", PromptButtons::YesNo, PromptIcon::Question,
                                           PromptAnswer::No) == PromptAnswer::Yes;
  if (yes) m_unreadFile.clear();
  return yes;
}

bool CServerManager::SaveServerList(const std::string& pathArg, bool skipQuestion) {
  if (!m_saveAllowed) return false;
  std::string path = pathArg.empty() ? CurrentListFile() : pathArg;
  if (path.empty()) path = DefaultServerListFile();
  if (!skipQuestion && ReadSettingInt("AskBeforeSave", 0) != 0 &&
      !m_prompt.YesNo("Do you want to save changes to " + path + "?", "Confirm saving"))
    return false;
  // A file we could not read is never replaced silently.
  if (!ConfirmOverwriteOfUnreadFile(path)) return false;

  ServerListFile::SaveInput in;
  in.viewRows = m_rows;
  in.omissionBits = saveOmissionBits;
  in.excludeLanResults = (m_settings.m_Lan_Flags & 0x02) != 0;  // "Do not save found servers"
  const std::string image = ServerListFile::Encode(m_table, in);
  // An empty list never silently replaces a file that holds servers; Enter
  // keeps the file (a failed fetch leaves the list empty).
  if (!skipQuestion && !ImageHoldsServers(image) && FileHoldsServers(path) &&
      m_prompt.AskWithDefault("The server list is empty. Do you want to replace the servers in " + path +
                                  " with an empty list?",
                              "Confirm saving", PromptButtons::YesNo, PromptIcon::Question,
                              PromptAnswer::No) != PromptAnswer::Yes)
    return false;
  SaveResult r = AtomicFile::Save(path, image, 0600);
  if (!r.ok) {
    m_prompt.Message("Can't open server list file\n\n" + r.error, "Error", PromptIcon::Error);
    return false;
  }
  if (path == m_unreadFile) m_unreadFile.clear();
  return true;
}

bool CServerManager::LoadServerList(const std::string& path, bool quietWhenMissing) {
  if (path.empty()) return false;
  std::string bytes, error;
  if (!FileExists(path)) {
    // A first start has no list yet (it is written at exit); later, a list
    // that was moved or deleted is worth a word.
    if (!quietWhenMissing) m_prompt.Message("Can't open server list file", "Error", PromptIcon::Error);
    return false;
  }
  if (!ReadWholeFile(path, bytes, &error, kServerListFileLimit)) {
    m_unreadFile = path;
    m_unreadFilePartly = false;
    m_prompt.Message("Can't open server list file", "Error", PromptIcon::Error);
    return false;
  }
  auto res = ServerListFile::Decode(bytes, m_table);
  using Status = ServerListFile::LoadResult::Status;
  if (res.status != Status::Ok) {
    m_unreadFile = path;
    m_unreadFilePartly = true;
  }
  if (res.status == Status::NewerVersion) {  // nothing was read
    m_prompt.Message(res.message, "Error", PromptIcon::Error);
    if (res.closeProgram) {
      m_saveAllowed = false;
      m_quitRequested = true;
    }
    return false;
  }
  // The rows in the file's order (the list's "keep the order" sort), after
  // the rows shown already; the list hears of them in one go, not row by row.
  const int first = ShownRows();
  m_rows.insert(m_rows.end(), res.rows.begin(), res.rows.end());
  if (m_selectionMark >= first) m_selectionMark += static_cast<int>(res.rows.size());
  m_view.RowsReset();
  // The records read before the damage stay, shown behind the message.
  if (res.status != Status::Ok) m_prompt.Message(res.message, "Error", PromptIcon::Error);
  return res.status == Status::Ok;
}

void CServerManager::AddRecentFile(const std::string& path) {
  if (path.empty()) return;
  auto& files = m_settings.m_LastFiles;
  int found = 4;
  for (int i = 0; i < 5; ++i)
    if (SameIgnoringCase(files[i], path)) {
      found = i;
      break;
    }
  for (int i = found; i > 0; --i) files[i] = files[i - 1];
  files[0] = path;
  m_view.RecentFilesChanged();
}

void CServerManager::CommandLoadList(FileChooser& chooser) {
  auto file = chooser.OpenFile(kListFilter, kListExt);
  if (!file) return;
  // Never save over the file about to be loaded: its servers are what was asked for.
  if (!SameFile(*file, CurrentListFile())) SaveServerList({}, false);
  ClearServerList(false);
  m_unreadFile.clear();
  LoadServerList(*file);
  AddRecentFile(*file);
}

void CServerManager::CommandSaveListAs(FileChooser& chooser) {
  auto file = chooser.SaveFile(kListFilter, kListExt);
  if (!file) return;
  if (SaveServerList(*file, true)) AddRecentFile(*file);
}

void CServerManager::CommandNewList(FileChooser& chooser) {
  SaveServerList({}, false);
  m_prompt.Message("Please choose a Filename for the new server list!", "Orvane", PromptIcon::None);
  auto file = chooser.SaveFile(kListFilter, kListExt);
  if (!file) return;
  ClearServerList(false);
  m_unreadFile.clear();
  SaveServerList(*file, true);
  AddRecentFile(*file);
}

void CServerManager::CommandSaveWithoutPasswords(FileChooser& chooser, std::optional<uint32_t> omissionBits) {
  if (omissionBits) {
    saveOmissionBits = *omissionBits;
    if (auto file = chooser.SaveFile(kListFilter, kListExt)) SaveServerList(*file, true);
  }
  saveOmissionBits = 0;
}

void CServerManager::CommandOpenRecent(int index) {
  if (index < 0 || index > 4) return;
  const std::string file = m_settings.m_LastFiles[index];
  if (file.empty()) return;
  if (!SameFile(file, CurrentListFile())) SaveServerList({}, false);
  ClearServerList(false);
  m_unreadFile.clear();
  LoadServerList(file);
  AddRecentFile(file);
}

void CServerManager::FindNextServer(const std::string& text, bool caseSensitive, bool byName) {
  if (findPosition >= 0) {
    const std::string upperText = Upper(text);
    for (int row = findPosition; row < ShownRows(); ++row) {
      const ServerRecord* r = m_rows[row];
      if (!r) break;
      bool match;
      if (byName) {
        const std::string& name = r->alias.empty() ? r->info.hostName : r->alias;
        match = caseSensitive ? name.find(text) != std::string::npos
                              : Upper(name).find(upperText) != std::string::npos;
      } else {
        match = r->addressText == text;
      }
      if (match) {
        m_selectionMark = row;
        m_view.ShowRow(row);
        findPosition = row + 1;
        return;
      }
    }
  }
  m_prompt.Message("Can't find a matching Item!", "Error", PromptIcon::Error);
  findPosition = 0;
}
