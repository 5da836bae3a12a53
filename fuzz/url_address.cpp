// Addresses from outside (links, network texts) through the URL opener's
// checks and the web view's address classification.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/WebAddress.h"
#include "platform/UrlOpener.h"

namespace {

bool HasControl(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

// Checks what would reach the desktop; never opens anything.
class CheckingOpener final : public UrlOpener {
 public:
  bool OpenAddress(const std::string& url) override {
    std::string scheme = UrlScheme(url);
    if (HasControl(url) || (scheme != "http" && scheme != "https" && scheme != "mailto")) __builtin_trap();
    return false;
  }
  bool OpenFile(const std::string& path) override {
    if (!outsideOnly.empty() || path.empty() || path[0] != '/') __builtin_trap();
    return false;
  }
  std::string outsideOnly;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  CheckingOpener outside;
  outside.outsideOnly = "yes";
  if (OpenUrl(outside, text, UrlSource::Outside) > 32) __builtin_trap();
  CheckingOpener own;
  OpenUrl(own, text, UrlSource::OwnSettings);

  WebAddress a = ClassifyWebAddress(text);
  if (a.kind == WebAddressKind::WebLink && HasControl(a.target)) __builtin_trap();
  if (a.kind == WebAddressKind::WebLink && UrlScheme(a.target).empty()) __builtin_trap();
  std::string page = WebLinkPage(a.target);
  // The escaped address adds no markup to the page.
  size_t tags = 0;
  for (char c : page) tags += c == '<';
  if (tags != 8) __builtin_trap();
  (void)UrlOpenErrorText(static_cast<int>(size) - 3);
  return 0;
}
