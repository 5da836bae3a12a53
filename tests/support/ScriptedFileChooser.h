#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileChooser.h"

// File dialogs for tests: hands out scripted paths (nothing = cancelled) and
// records the filters and extensions that were asked for.
class ScriptedFileChooser final : public FileChooser {
 public:
  struct Asked {
    bool save;
    std::string filter;
    std::string defaultExt;
    std::string initial;
  };
  std::optional<std::string> OpenFile(const std::string& filter, const std::string& defaultExt,
                                      const std::string& initial = {}) override {
    return Next(false, filter, defaultExt, initial);
  }
  std::optional<std::string> SaveFile(const std::string& filter, const std::string& defaultExt,
                                      const std::string& initial = {}) override {
    return Next(true, filter, defaultExt, initial);
  }
  std::deque<std::optional<std::string>> paths;
  std::vector<Asked> asked;

 private:
  std::optional<std::string> Next(bool save, const std::string& filter, const std::string& ext,
                                  const std::string& initial) {
    asked.push_back({save, filter, ext, initial});
    if (paths.empty()) return std::nullopt;
    auto p = paths.front();
    paths.pop_front();
    return p;
  }
};
