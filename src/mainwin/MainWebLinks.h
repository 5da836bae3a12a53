#pragma once
#include <cstdint>
#include <string>

class CSettingsRecord;

// The Help menu's web links, the About page and the banner's refresh: the
// parts without widgets.

// The link commands: the help page, the web site, the forum and the six
// partner pages.
inline constexpr int kLinkCommands[] = {57670, 32986, 34013, 35015, 35016, 35017, 35018, 35019, 2084};
inline constexpr int kPartnerCommands[] = {35015, 35016, 35017, 35018, 35019, 2084};

bool IsLinkCommand(int id);
// The address a link command opens ("" when none is set: the entry is greyed).
std::string LinkAddress(const CSettingsRecord& settings, int id);
// The Partners pop-up's caption of partner `index` (0-5): the stored one,
// else "Partner N".
std::string PartnerCaption(const CSettingsRecord& settings, int index);

// "About Orvane  - " and the version with "_" as blanks.
std::string AboutTitle(const std::string& versionText);
// "About.html" in the install folder ("InstallPath" of ORV_SETUP.INI); when
// that is empty, the copy the program ships in its resources folder.
std::string AboutPagePath(const std::string& installPath, const std::string& resourceFolder);

// Tick step for the banner: with a refresh period ("adtimer", seconds; 0 =
// never) the clock starts on the first pass; in `ready`, once more than the
// period has passed, the answer is true (give the banner its address again)
// and the clock restarts.
class CBannerTimer {
 public:
  bool Tick(int periodSeconds, bool ready, int64_t nowMs);
  int64_t clock = 0;  // 0: not running
};
