#pragma once
#include <QDialog>
#include <memory>

#include "rcon/LogReplay.h"

class CRconLog;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class FileChooser;

// "Parse logfiles": saved logs replayed through the log parser. The reading
// runs on a worker; this dialog's timer feeds its lines to the parser.
class CParseLogfilesDlg final : public QDialog {
 public:
  CParseLogfilesDlg(CRconLog& log, FileChooser* files, QWidget* parent = nullptr);
  ~CParseLogfilesDlg() override;

  // 1 added, 0 refused (empty, or the path is listed: exact comparison).
  int AddLogFile(const std::string& path, uint64_t size);
  void OnAddFiles();
  void OnDeleteFiles();
  void OnStartStop();
  bool Running() const { return m_replay && m_replay->Running(); }
  QTreeWidget* FileList() const { return m_list; }

 protected:
  void reject() override;  // "&Close" and Escape: nothing while running

 private:
  void OnTimer();
  void FinishReplay();
  void UpdateButtons();

  CRconLog& m_log;
  FileChooser* m_files;
  std::unique_ptr<CLogReplay> m_replay;
  QTreeWidget* m_list;
  QPushButton* m_add;
  QPushButton* m_delete;
  QPushButton* m_start;
  QPushButton* m_close;
  QLabel* m_parsing;
  QProgressBar* m_total;
  QProgressBar* m_file;
  QTimer* m_timer;
};
