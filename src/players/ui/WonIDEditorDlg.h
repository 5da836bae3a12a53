#pragma once
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "players/WonIDDatabase.h"

class CSortListCtrl;
class CWonIDEditor;
class FileChooser;
class Prompt;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "WonID / IP Editor": the player database in a sortable list with its edit
// fields, View, Find and File menus. Modal; automatic adding is paused while
// it is open.
class CWonIDEditorDlg : public QDialog {
  Q_OBJECT
 public:
  CWonIDEditorDlg(QWidget* parent, CWonIDDatabase& db, Prompt& prompt, FileChooser& files,
                  std::function<void()> databaseChanged);
  ~CWonIDEditorDlg() override;

  // Fields filled before the editor opens (the player context command).
  void SetPreset(const WonIDEditorPreset& preset);
  // Opens the editor modally; the auto-add flags are back when it returns.
  static void Open(QWidget* parent, CWonIDDatabase& db, Prompt& prompt, FileChooser& files,
                   std::function<void()> databaseChanged, const WonIDEditorPreset* preset = nullptr);

  CWonIDEditor& Logic() { return *m_logic; }
  CSortListCtrl* list;
  QLineEdit* keyEdit;
  QLineEdit* namesEdit;
  QLineEdit* commentEdit;
  QComboBox* groupCombo;
  QCheckBox* bannedCheck;
  QPushButton* addButton;
  QPushButton* deleteButton;
  // Runs an editor command (menu, accelerator or button id).
  void RunCommand(int id);

 protected:
  void done(int result) override;

 private:
  void FillList();
  void ShowSelection();
  void ReadSelection();
  void ReadFields();
  void ShowFields();
  void ShowButtons();
  void ReloadGroups();
  void ShowGroup(int group);
  void UpdateMenuMarks();
  void Find(bool askFirst);

  CWonIDDatabase& m_db;
  Prompt& m_prompt;
  FileChooser& m_files;
  std::unique_ptr<CWonIDEditor> m_logic;
  QAction* m_markBanned = nullptr;
  QAction* m_markNameless = nullptr;
  QAction* m_markAutoAdded = nullptr;
  QAction* m_markNone = nullptr;
  // What the names and comment fields were last given to show: the text and
  // the stored bytes it came from.
  struct ShownText {
    QString text;
    std::string bytes;
  };
  ShownText m_shownNames;
  ShownText m_shownComment;
  std::string m_findText;
  int m_findFlags = 30;
  bool m_updating = false;
  // The combo's item for a group without a name, -1 when it has none.
  int m_unnamedGroupItem = -1;
};
