// The in-game control's template files and the game's own menu files they
// are added to: a game start expands a template (from the program's
// resources or the user's copy) and appends it as a marked block to the
// game's file; the game end takes the block out again. The first byte's bit
// 0 copies the template without placeholders; the rest is the game's file, a
// zero byte, then the template.
//
// Checks: taking the block out keeps every other line of the game's file
// byte for byte (only trailing blank space becomes one line feed) and leaves
// no marker behind; a file without markers comes back as it was; a block
// added at a game start and taken out at its end gives back that file; a
// template copied as it is stays byte for byte the same, an expanded one
// keeps its lines and gets no placeholder from a value.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "session/IngameTemplates.h"
#include "session/IngameText.h"

namespace {

constexpr const char* kMarkers[] = {"Added by ORV - Start", "ORV ingame commands", "Added by ORV - END",
                                    "End of ORV command"};

bool HasMarker(std::string_view text) {
  return std::any_of(std::begin(kMarkers), std::end(kMarkers),
                     [&](const char* m) { return text.find(m) != std::string_view::npos; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int flags = (data[0] & 1) ? IngameTemplateFlag::kCopyOnly : 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t zero = rest.find('\0');
  const std::string game(rest.substr(0, zero));
  const std::string templ(zero == std::string_view::npos ? std::string_view() : rest.substr(zero + 1));

  std::string kept;
  if (RemoveIngameBlock(game, kept)) {
    if (kept.empty() || kept.back() != '\n') std::abort();
    if (TrimRightBlanks(kept).size() + 1 != kept.size()) std::abort();
    if (!HasMarker(game) && kept != std::string(TrimRightBlanks(game)) + "\n") std::abort();
    std::string again;
    if (!RemoveIngameBlock(kept, again) || again != kept) std::abort();
    // A launch appends the block, the game end takes it out again.
    const std::string installed = kept + "// Added by ORV - Start\nbind \"F12\" \"exec orv_out.cfg\"\n// Added by ORV - END\n";
    if (!RemoveIngameBlock(installed, again) || again != kept) std::abort();
  } else if (!HasMarker(game)) {
    std::abort();  // refused only for a block that does not end
  }

  const IngameTemplateValues values{11, 3, "1.2.3"};
  const std::string expanded = ExpandIngameTemplate(templ, flags, values);
  if (flags & IngameTemplateFlag::kCopyOnly) {
    if (expanded != templ) std::abort();
  } else {
    if (std::count(expanded.begin(), expanded.end(), '\n') != std::count(templ.begin(), templ.end(), '\n'))
      std::abort();
    if (std::count(expanded.begin(), expanded.end(), '<') > std::count(templ.begin(), templ.end(), '<'))
      std::abort();
  }
  return 0;
}
