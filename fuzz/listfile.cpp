// Server-list files come from disk and from other people: the reader must
// never crash on any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/ServerListFile.h"
#include "core/ServerTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CServerTable table;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto res = ServerListFile::Decode(bytes, table);
  if (res.status == ServerListFile::LoadResult::Status::Ok) {
    ServerListFile::SaveInput in;
    in.viewRows = res.rows;
    (void)ServerListFile::Encode(table, in);
  }
  return 0;
}
