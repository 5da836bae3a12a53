#pragma once
#include <QPointer>
#include <QWidget>

#include "platform/FileChooser.h"

// File dialogs for the FileChooser seam. Filters in the "Name (*.ext)|*.ext||"
// form are turned into Qt's.
class QtFileChooser final : public FileChooser {
 public:
  explicit QtFileChooser(QWidget* parent = nullptr) : m_parent(parent) {}
  std::optional<std::string> OpenFile(const std::string& filter, const std::string& defaultExt,
                                      const std::string& initial = {}) override;
  std::optional<std::string> SaveFile(const std::string& filter, const std::string& defaultExt,
                                      const std::string& initial = {}) override;
  static QString ToQtFilter(const std::string& filter);

 private:
  QPointer<QWidget> m_parent;
};
