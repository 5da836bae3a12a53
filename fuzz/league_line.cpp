// League files are user data from anywhere: every setting the loader takes
// must have a one-word variable and a value, and whatever ApplyLeague sends
// must stay one command: four quotes, no line break or control character.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/LeagueSet.h"
#include "core/ModTable.h"
#include "platform/AtomicFile.h"

namespace {

// A scratch folder that is also the data folder, so the widths and
// visibility keys never come from (or go to) a real settings file.
const std::string& ScratchFolder() {
  static const std::string path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-fuzz-league-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    ::setenv("ORV_HOME", pattern.c_str(), 1);
    std::filesystem::create_directory(pattern + "/leagues");
    return pattern;
  }();
  return path;
}

class CheckingSender final : public RconTextSender {
 public:
  int texts = 0;
  bool SendRconText(const std::string& text) override {
    size_t quotes = 0;
    for (char c : text) {
      if (c == '"') ++quotes;
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
    }
    if (quotes != 4) std::abort();
    ++texts;
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = ScratchFolder() + "/leagues";
  if (!AtomicFile::Save(folder + "/Fuzz.cstrike.cfg", std::string(reinterpret_cast<const char*>(data), size), 0600))
    return 0;
  ModTable mods;
  CLeagueSet leagues;
  if (!leagues.Load(folder, mods) || leagues.Count() != 1) std::abort();
  for (const LeagueSetting& s : leagues.Settings(0)) {
    if (s.variable.empty() || s.value.empty() || s.variable.find(' ') != std::string::npos) std::abort();
    if (s.type != 1 && s.type != 2) std::abort();
  }
  CheckingSender sender;
  const LeagueSendResult result = leagues.ApplyLeague(&sender, "1", "pw", 0, "");
  if (result.sent != sender.texts ||
      result.sent + static_cast<int>(result.skipped.size()) != static_cast<int>(leagues.Settings(0).size()))
    std::abort();
  return 0;
}
