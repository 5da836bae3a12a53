// orv.ini may be edited by hand or damaged: the INI store must read any bytes,
// and a write must change only its own key and leave a file that reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/IniStore.h"
#include "platform/AtomicFile.h"
#include "FuzzScratch.h"

namespace {

const std::string& ScratchPath() {
  static const std::string path = FuzzScratchFolder() + "/orv.ini";
  return path;
}

// Names match without case in the store, so the oracle compares them that way.
std::string Folded(std::string_view name) {
  std::string out = IniStore::CleanName(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = ScratchPath();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!AtomicFile::Save(path, bytes, 0600)) return 0;
  IniStore ini(path);
  for (const std::string& section : ini.SectionNames())
    for (const auto& [key, value] : ini.Entries(section)) (void)ini.GetInt(section, key, 0);

  // A key and value made from the input itself, line breaks and all.
  std::string key = bytes.substr(0, 12), value = bytes.substr(size / 2, 20);
  std::optional<std::string> other = ini.Get("orv", "PortAnz");
  if (!ini.Set("orv", key, value)) return 0;
  IniStore again(path);
  std::optional<std::string> back = again.Get("orv", key);
  if (!back || *back != IniStore::ReadBackValue(IniStore::EncodeValue(value))) std::abort();
  if (Folded(key) != Folded("PortAnz") && again.Get("orv", "PortAnz") != other) std::abort();
  return 0;
}
