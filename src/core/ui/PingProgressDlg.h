#pragma once
#include <QDialog>
#include <memory>
#include <optional>
#include <string>

#include "core/PingProgress.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QTimer;

// "Pinging....": shown modally while a ping pass runs. The slider sets how
// many queries run at once, the three boxes switch fast mode and the rules and
// players queries; the pump reads them on its next tick. Stop (or closing the
// window) ends the dialog, and the pump then stops the pass.
class CPingProgressDlg : public QDialog, public PingProgressRunner {
  Q_OBJECT
 public:
  explicit CPingProgressDlg(QWidget* parent = nullptr);
  ~CPingProgressDlg() override;

  // Stored before the dialog runs (RunModal takes them from the pass).
  void SetParameters(int total, int simultaneous, bool fastMode, bool dontGetRules, bool dontGetPlayers,
                     std::optional<std::string> searchText);
  // Shows the servers done and the slider's texts; returns the slider position.
  int UpdateProgress(int serversDone);

  // PingProgressRunner: exec() with the pass's model; the main window's tick
  // keeps running inside.
  void RunModal(PingProgress& progress) override;
  void End() override;

  bool IsRunning() const { return m_model != nullptr; }
  QSlider* Slider() const { return m_slider; }
  QProgressBar* Progress() const { return m_progress; }
  QLabel* CountLabel() const { return m_count; }
  QLabel* HintLabel() const { return m_hint; }
  QCheckBox* FastModeBox() const { return m_fastMode; }
  QCheckBox* DontGetRulesBox() const { return m_dontGetRules; }
  QCheckBox* DontGetPlayersBox() const { return m_dontGetPlayers; }
  QPushButton* StopButton() const { return m_stop; }

 private:
  void ApplyParameters();
  void Refresh();

  QProgressBar* m_progress = nullptr;
  QSlider* m_slider = nullptr;
  QLabel* m_count = nullptr;
  QLabel* m_hint = nullptr;
  QCheckBox* m_fastMode = nullptr;
  QCheckBox* m_dontGetRules = nullptr;
  QCheckBox* m_dontGetPlayers = nullptr;
  QPushButton* m_stop = nullptr;
  QTimer* m_refresh = nullptr;

  // The running pass's model; null while the dialog is not up.
  PingProgress* m_model = nullptr;
  PingProgress m_own;  // parameters set without a running pass
  bool m_endRequested = false;
};

// The dialog made when the first pass shows it: a window that never pings
// makes none of its widgets.
class CLazyPingProgressDlg final : public PingProgressRunner {
 public:
  explicit CLazyPingProgressDlg(QWidget* parent) : m_parent(parent) {}
  void RunModal(PingProgress& progress) override;
  void End() override;

 private:
  QWidget* m_parent;
  std::unique_ptr<CPingProgressDlg> m_dialog;
};
