#pragma once
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/GamePathLogic.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class CSettingsRecord;
class Prompt;

// "Add/Change path settings": which program and working folder start one
// mod. The caller sets the settings record, the prompt and the mode (and for
// mode 1 the entry's mod, folder and program), runs it, and on OK reads the
// three back.
class CGamePathDlg : public QDialog {
  Q_OBJECT
 public:
  // The program and folder pickers; by default Qt's file dialogs. Each gets
  // the current path and gives the chosen one, nothing when cancelled.
  using Picker = std::function<std::optional<std::string>(const std::string& start)>;

  explicit CGamePathDlg(QWidget* parent = nullptr);
  ~CGamePathDlg() override;

  void SetUp(CSettingsRecord* settings, Prompt* prompt, int mode);
  Picker pickProgram;
  Picker pickFolder;

  std::string modDir;
  std::string workingDir;
  std::string programPath;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Fill(const std::string& select, bool choose);
  void OnBrowseProgram();
  void OnBrowsePath();
  void OnAddMod();
  void OnOk();
  void PullFromEdits();
  void PushToEdits();

  CSettingsRecord* m_settings = nullptr;
  Prompt* m_prompt = nullptr;
  int m_mode = 0;
  std::unique_ptr<CGamePathLogic> m_logic;
  std::vector<GamePathItem> m_items;
  QComboBox* m_game = nullptr;
  QLineEdit* m_program = nullptr;
  QLineEdit* m_folder = nullptr;
  QPushButton* m_addMod = nullptr;
};
