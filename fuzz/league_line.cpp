// League files are user data from anywhere: every setting the loader takes
// must have a one-word variable and a value, and whatever ApplyLeague sends
// must stay one command: four quotes, no line break or control character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "base/TextLineReader.h"
#include "core/LeagueSet.h"
#include "core/SettingsHelpers.h"

namespace {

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
  // The width key is read from a settings file that is never the user's.
  static ScopedSettingsFolder folder(FuzzScratchFolder());
  CTextLineReader file;
  file.Open(FuzzInputStream(data, size));
  CLeagueSet leagues;
  if (!leagues.AddLeague("Fuzz", "cstrike", file) || leagues.Count() != 1) std::abort();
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
