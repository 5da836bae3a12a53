#pragma once
#include <optional>
#include <string>

// Open and save file dialogs. `filter` uses the "Name (*.ext)|*.ext||" form;
// `initial` is the file name the dialog starts with (the data folder when empty).
class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // The chosen file, which must exist; nothing when cancelled.
  virtual std::optional<std::string> OpenFile(const std::string& filter, const std::string& defaultExt,
                                              const std::string& initial = {}) = 0;
  // The chosen file name; asks before overwriting. Nothing when cancelled.
  virtual std::optional<std::string> SaveFile(const std::string& filter, const std::string& defaultExt,
                                              const std::string& initial = {}) = 0;
};
