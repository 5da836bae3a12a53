#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Prompt.h"

class CServerManager;
class CServerTable;
class FileChooser;

// Server lists of other programs: the shared text list format ("SSLF") and
// the game's favourites file. Parsing is separate from adding, so tools and
// tests see exactly what a file yields.
namespace ServerListImport {

inline constexpr const char* kSslfHeader = "SSLF - Shared Server List Format - Version 1.00";

struct ImportedServer {
  std::string addressText;
  int32_t port = 0;
  uint32_t ip = 0;
  std::string joinPassword;  // SSLF only
  std::string hostName;      // SSLF only
  bool hasTexts = false;     // the password and the name replace the record's
};

// What an import read and the message that ends it (empty: none).
struct ImportResult {
  bool fileRead = false;
  std::vector<ImportedServer> servers;  // to add, in file order
  int blocks = 0;                       // favourites file: blocks that count as servers
  std::string message;
  std::string caption;
  PromptIcon icon = PromptIcon::None;
};

// Reads lines as a text-mode line reader with a buffer of `bufferSize` does:
// CR LF reads as LF, a line longer than the buffer goes on as a further line,
// a NUL ends the line's text.
std::vector<std::string> ReadTextLines(std::string_view bytes, size_t bufferSize);

// The fields of a "Server=" line's text (after "Server="), quotes removed
// and trimmed.
std::vector<std::string> SslfFields(std::string_view text);

ImportResult ParseSslf(std::string_view bytes);
ImportResult ParseFavorites(std::string_view bytes);
// Reads the file and parses it; a file that cannot be read gives the
// format's error message.
ImportResult ImportSslfFile(const std::string& path);
ImportResult ImportFavoritesFile(const std::string& path);

// The game's favourites format for every record of `table`, in key order,
// with CR LF line ends.
std::string EncodeFavorites(const CServerTable& table);
// Writes the export in one atomic save; a failure leaves the old file.
SaveResult ExportFavoritesTo(const CServerTable& table, const std::string& path);

// The File-menu commands: ask for the file, read it, add its servers as
// favourites with a row, and say how it went.
void ImportSslfCommand(CServerManager& manager, Prompt& prompt, FileChooser& files);
void ImportFavoritesCommand(CServerManager& manager, Prompt& prompt, FileChooser& files);
// Adds the servers of a result to the manager's list as favourites; returns how many.
int AddImported(CServerManager& manager, const ImportResult& result);

}  // namespace ServerListImport
