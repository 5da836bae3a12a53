// The favourites export of the server list.
#include "core/ServerListImport.h"
#include "core/ServerManager.h"
#include "platform/FileChooser.h"
#include "platform/Prompt.h"

bool CServerManager::ExportFavorites(FileChooser& files) {
  std::optional<std::string> path = files.SaveFile("Half Life Server List (favsrvs.dat)|*.dat||", "dat");
  if (!path) return false;
  const SaveResult saved = ServerListImport::ExportFavoritesTo(m_table, *path);
  if (!saved) {
    m_prompt.Message("Could not open file for writing!\n\n" + saved.error, "File error", PromptIcon::Error);
    return false;
  }
  return true;
}
