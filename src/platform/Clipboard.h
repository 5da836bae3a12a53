#pragma once
#include <string>

// Where copy commands put their text. The Qt layer writes the desktop
// clipboard; tests and tools keep the last text in memory.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void SetText(const std::string& text) = 0;
};

class MemoryClipboard final : public Clipboard {
 public:
  void SetText(const std::string& text) override {
    this->text = text;
    ++copies;
  }
  std::string text;
  int copies = 0;
};
