#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ServerRecord.h"

class CServerTable;

// The binary server-list file: "ORVV", a version byte (6 is written), the
// record count, then the records. Older versions (down to files without the
// magic) are read too.
namespace ServerListFile {

constexpr int kVersion = 6;
// The mark at the start of the files since version 1.
constexpr std::string_view kMagic = "ORVV";
inline bool StartsWithMagic(std::string_view bytes) { return bytes.substr(0, kMagic.size()) == kMagic; }
constexpr size_t kMaxString = 148;

// Save-omission bits.
constexpr uint32_t kOmitJoinPasswords = 1;
constexpr uint32_t kOmitPluginPasswords = 2;
constexpr uint32_t kOmitRconPasswords = 4;

// What only the user gives a server: a password, an alias, sticky, a slot
// override, a host name to follow. A LAN search never sets these.
bool HoldsUserSettings(const ServerRecord& record);
// A server a LAN search added and the user has made nothing of: "Do not save
// found servers" leaves it out of the file, and a scan it stays silent in may
// remove it. A record the user keeps is never one, whatever its mark says.
bool IsLanFind(const ServerRecord& record);

struct SaveInput {
  // Records of the list view's rows, in view order (written first).
  std::vector<ServerRecord*> viewRows;
  uint32_t omissionBits = 0;
  // LAN finds that are not favourites are left out ("Lan_Flags" 0x02).
  bool excludeLanResults = false;
};

// The file image; marks the rows' records with flag 0x80 as it goes.
// `written` receives the number of records actually written.
std::string Encode(CServerTable& table, const SaveInput& input, uint32_t* written = nullptr);
// One version-6 record.
void AppendRecord(std::string& out, const ServerRecord& record, uint32_t omissionBits);

struct LoadResult {
  enum class Status { Ok, CantReadId, NewerVersion, Damaged };
  Status status = Status::Ok;
  std::string message;  // the text to show when not Ok
  int version = 0;
  bool closeProgram = false;  // a file of a newer version than this program's
  size_t recordsRead = 0;
  // Records that get a row, in file order.
  std::vector<ServerRecord*> rows;
};

// Reads the records into `table`. Records read before damage stay. A record
// stored with the LAN mark that holds user settings reads without the mark.
LoadResult Decode(std::string_view bytes, CServerTable& table);

}  // namespace ServerListFile
