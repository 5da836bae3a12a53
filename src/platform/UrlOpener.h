#pragma once
#include <string>
#include <string_view>

#include "base/UrlText.h"

class Prompt;

// Opening addresses in the user's programs (browser, mail program, the
// program for a file type).
//
// Logic and widgets call OpenUrl, never the seam directly: OpenUrl decides
// from where an address came which addresses may reach the desktop at all.
// Addresses from outside (links in a web view, texts from the network) may
// only be web or mail addresses; addresses from the user's own settings may
// also name local files.
//
// Result codes follow the desktop's old convention: above 32 means opened,
// the values up to 32 are the failures listed for UrlOpenErrorText. There are
// no such codes on Linux, so a refused or failed open gives 31 ("no
// application associated"), a local file that does not exist 2.

// The seam. The Qt side hands the request to QDesktopServices (xdg-open);
// tests record the requests.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // An http, https or mailto address, already checked. False when no
  // program took it.
  virtual bool OpenAddress(const std::string& url) = 0;
  // An absolute path of an existing local file.
  virtual bool OpenFile(const std::string& path) = 0;
};

enum class UrlSource {
  Outside,      // clicked in a web view, received from the network, or unknown
  OwnSettings,  // typed by the user into the settings (link commands, option pages)
};

constexpr int kUrlOpened = 33;            // any value above 32 means success
constexpr int kUrlFileNotFound = 2;
constexpr int kUrlNoAssociation = 31;

// Opens the address and returns the result code (see above). Outside
// addresses must be http, https or mailto; own settings may also be "file:"
// addresses or plain paths (relative ones against the working folder).
// Addresses with control characters are refused, and so are outside mailto
// addresses that ask the mail program to attach files ("attach=...").
int OpenUrl(UrlOpener& opener, const std::string& address, UrlSource source);

// The text for a failure code, as shown after "Unable to open hyperlink:".
std::string UrlOpenErrorText(int code);
// The warning box of a failed open: "Unable to open hyperlink:" and the
// code's text.
void ReportUrlOpenFailure(Prompt& prompt, int code);
