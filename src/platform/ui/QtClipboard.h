#pragma once
#include "platform/Clipboard.h"

// The desktop clipboard (text only).
class QtClipboard final : public Clipboard {
 public:
  void SetText(const std::string& text) override;
};
