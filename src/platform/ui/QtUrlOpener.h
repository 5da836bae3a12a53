#pragma once
#include "platform/UrlOpener.h"

// Opens addresses and files through the desktop (QDesktopServices, which
// runs xdg-open on Linux without a shell).
class QtUrlOpener final : public UrlOpener {
 public:
  bool OpenAddress(const std::string& url) override;
  bool OpenFile(const std::string& path) override;
};
