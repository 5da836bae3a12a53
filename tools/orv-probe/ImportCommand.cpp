#include <string>

#include "common/Probe.h"
#include "core/ServerListFile.h"
#include "core/ServerListImport.h"
#include "core/ServerTable.h"
#include "platform/AtomicFile.h"

// orv-probe import sslf|favorites [--passwords] FILE: the servers an import
//   adds, in file order, then its final message. Join passwords only when asked.
// orv-probe export-favorites LISTFILE OUT: writes the servers of a
//   server-list file in the game's favourites format.
namespace {

int Import(const ProbeArgs& input) {
  ProbeArgs args = input;
  const bool passwords = TakeFlag(args, "--passwords");
  if (args.size() != 2 || (args[0] != "sslf" && args[0] != "favorites")) {
    JsonLine().Str("error", "usage: import sslf|favorites [--passwords] FILE").Print();
    return 2;
  }
  const bool sslf = args[0] == "sslf";
  const ServerListImport::ImportResult r =
      sslf ? ServerListImport::ImportSslfFile(args[1]) : ServerListImport::ImportFavoritesFile(args[1]);
  for (const auto& s : r.servers) {
    JsonLine j;
    j.Str("address", s.addressText).Int("port", s.port).Bool("favorite", true);
    if (s.hasTexts) {
      j.Str("name", s.hostName).Bool("hasPassword", !s.joinPassword.empty());
      if (passwords) j.Str("joinPassword", s.joinPassword);
    }
    j.Print();
  }
  JsonLine done;
  done.Bool("read", r.fileRead).Int("servers", static_cast<int64_t>(r.servers.size()));
  if (!sslf) done.Int("blocks", r.blocks);
  done.Str("message", r.message).Str("caption", r.caption).Print();
  return r.fileRead ? 0 : 1;
}

int Export(const ProbeArgs& args) {
  if (args.size() != 2) {
    JsonLine().Str("error", "usage: export-favorites LISTFILE OUT").Print();
    return 2;
  }
  std::string bytes, error;
  if (!ReadWholeFile(args[0], bytes, &error, 64u << 20)) {
    JsonLine().Str("error", "cannot read " + args[0] + ": " + error).Print();
    return 1;
  }
  CServerTable table;
  const auto loaded = ServerListFile::Decode(bytes, table);
  if (loaded.status != ServerListFile::LoadResult::Status::Ok) {
    JsonLine().Str("error", "not exported: " + loaded.message).Print();
    return 1;
  }
  if (SaveResult saved = ServerListImport::ExportFavoritesTo(table, args[1]); !saved) {
    JsonLine().Str("error", "Could not open file for writing! " + saved.error).Print();
    return 1;
  }
  JsonLine().Int("servers", table.Count()).Str("file", args[1]).Print();
  return 0;
}

}  // namespace

static ProbeCommand regImport("import", "import sslf|favorites [--passwords] FILE  servers another program's list adds",
                              Import);
static ProbeCommand regExport("export-favorites", "export-favorites LISTFILE OUT  a server list as the game's favourites",
                              Export);
