#pragma once
#include <QDialog>

class CWonIDDatabase;
class FileChooser;
class Prompt;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
struct WonIDImportExportOptions;

// The options of one import or export (mode 0 import banned.cfg, 1 export
// text file, 2 export banned.cfg, 3 import user-info file). OK asks for the
// file and runs the operation; the dialog closes in every case.
class CWonIDImportExportDlg : public QDialog {
  Q_OBJECT
 public:
  CWonIDImportExportDlg(QWidget* parent, CWonIDDatabase& db, Prompt& prompt, FileChooser& files, int mode);
  WonIDImportExportOptions Options() const;
  static void Run(QWidget* parent, CWonIDDatabase& db, Prompt& prompt, FileChooser& files, int mode);

  QGroupBox* box;
  QLabel* groupLabel;
  QComboBox* group;
  QRadioButton* wonids;
  QRadioButton* ips;
  QRadioButton* both;
  QCheckBox* bannedOnly;
  QCheckBox* append;
  QCheckBox* dontChange;
  QCheckBox* keepGroup;
  QCheckBox* markBanned;
  QCheckBox* colBanned;
  QCheckBox* colGroup;
  QCheckBox* colComment;
  QCheckBox* colCreated;
  QCheckBox* colLastEdit;

 private:
  void OnOk();
  CWonIDDatabase& m_db;
  Prompt& m_prompt;
  FileChooser& m_files;
  int m_mode;
  bool m_export;
};
