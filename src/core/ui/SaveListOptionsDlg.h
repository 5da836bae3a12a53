#pragma once
#include <QDialog>
#include <cstdint>
#include <optional>

class QCheckBox;

// "Save serverlist without passwords": which passwords a save leaves out.
// OK gives the list file's omission bits (1 join, 2 plug-in, 4 rcon).
class CSaveListOptionsDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CSaveListOptionsDlg(QWidget* parent = nullptr);

  // The bits of the boxes as they stand.
  uint32_t OmissionBits() const;
  // Runs the dialog modally: the bits on OK, nothing on Cancel.
  static std::optional<uint32_t> Ask(QWidget* parent);

 private:
  QCheckBox* m_join = nullptr;
  QCheckBox* m_plugins = nullptr;
  QCheckBox* m_rcon = nullptr;
};
