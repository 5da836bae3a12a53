#include "core/ui/GamePathDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/ui/TextCodec.h"
#include "platform/ui/WindowFit.h"

namespace {

std::optional<std::string> QtPickProgram(QWidget* parent, const std::string& start) {
  // Linux programs have no ".exe": all files are offered, and chosen first.
  QString selected = "All Files (*)";
  const QString path = QFileDialog::getOpenFileName(parent, "Open", ToQString(start),
                                                    "Executable Files (*.exe);;All Files (*)", &selected);
  if (path.isEmpty()) return std::nullopt;
  return FromQString(path);
}

std::optional<std::string> QtPickFolder(QWidget* parent, const std::string& start) {
  const QString path = QFileDialog::getExistingDirectory(parent, "Selecte a working dir", ToQString(start));
  if (path.isEmpty()) return std::nullopt;
  return FromQString(path);
}

}  // namespace

CGamePathDlg::CGamePathDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Add/Change path settings");
  auto* grid = new QGridLayout;
  m_game = new QComboBox(this);
  m_game->setObjectName("game");
  m_program = new QLineEdit(this);
  m_program->setObjectName("program");
  auto* browse = new QPushButton(this);
  browse->setObjectName("browseProgram");
  browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  browse->setToolTip("Browse");
  m_folder = new QLineEdit(this);
  m_folder->setObjectName("workingDir");
  auto* browsePath = new QPushButton("Browse Path", this);
  browsePath->setObjectName("browsePath");
  m_addMod = new QPushButton("Add new Mod....", this);
  m_addMod->setObjectName("addMod");

  grid->addWidget(new QLabel("Game:", this), 0, 0);
  grid->addWidget(m_game, 0, 1);
  grid->addWidget(m_addMod, 0, 2);
  grid->addWidget(new QLabel("Executeable file:", this), 1, 0);
  grid->addWidget(m_program, 1, 1);
  grid->addWidget(browse, 1, 2);
  grid->addWidget(new QLabel("Working Directory:", this), 2, 0);
  grid->addWidget(m_folder, 2, 1);
  grid->addWidget(browsePath, 2, 2);
  grid->setColumnStretch(1, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  ResizeWithinScreen(this, {520, sizeHint().height()});

  pickProgram = [this](const std::string& start) { return QtPickProgram(this, start); };
  pickFolder = [this](const std::string& start) { return QtPickFolder(this, start); };

  connect(m_game, &QComboBox::activated, this, [this](int index) {
    if (m_logic && index >= 0 && index < static_cast<int>(m_items.size())) m_logic->ChooseItem(m_items[index]);
  });
  connect(browse, &QPushButton::clicked, this, [this] { OnBrowseProgram(); });
  connect(browsePath, &QPushButton::clicked, this, [this] { OnBrowsePath(); });
  connect(m_addMod, &QPushButton::clicked, this, [this] { OnAddMod(); });
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOk(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

CGamePathDlg::~CGamePathDlg() = default;

void CGamePathDlg::SetUp(CSettingsRecord* settings, Prompt* prompt, int mode) {
  m_settings = settings;
  m_prompt = prompt;
  m_mode = mode;
}

void CGamePathDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_logic || !m_settings || !m_prompt) return;
  m_logic = std::make_unique<CGamePathLogic>(*m_settings, *m_prompt, m_mode);
  m_logic->modDir = modDir;
  m_logic->workingDir = workingDir;
  m_logic->programPath = programPath;
  PushToEdits();
  m_items = m_logic->Items();
  Fill(m_mode == 1 ? modDir : std::string(), false);
  if (m_mode == 1) {
    m_game->setEnabled(false);
    m_addMod->setEnabled(false);
  } else {
    m_game->setCurrentIndex(-1);  // a new entry starts without a mod
  }
}

void CGamePathDlg::Fill(const std::string& select, bool choose) {
  m_items = m_logic->Items();
  m_game->clear();
  for (const GamePathItem& item : m_items) m_game->addItem(ToQString(item.text), item.modIndex);
  const int index = CGamePathLogic::FindItemStartingWith(m_items, select);
  m_game->setCurrentIndex(index);
  if (choose && index >= 0) m_logic->ChooseItem(m_items[index]);
}

void CGamePathDlg::PullFromEdits() {
  m_logic->programPath = FromQString(m_program->text());
  m_logic->workingDir = FromQString(m_folder->text());
}

void CGamePathDlg::PushToEdits() {
  m_program->setText(ToQString(m_logic->programPath));
  m_folder->setText(ToQString(m_logic->workingDir));
}

void CGamePathDlg::OnBrowseProgram() {
  if (!m_logic || !pickProgram) return;
  PullFromEdits();
  if (auto path = pickProgram(m_logic->programPath)) {
    m_logic->ProgramChosen(*path);
    PushToEdits();
  }
}

void CGamePathDlg::OnBrowsePath() {
  if (!m_logic || !pickFolder) return;
  PullFromEdits();
  if (auto path = pickFolder(m_logic->workingDir)) {
    m_logic->FolderChosen(*path);
    PushToEdits();
  }
}

void CGamePathDlg::OnAddMod() {
  if (!m_logic) return;
  const std::string entered = m_logic->AddNewMod();
  Fill(entered, true);
}

void CGamePathDlg::OnOk() {
  if (!m_logic) {
    accept();
    return;
  }
  PullFromEdits();
  if (!m_logic->Accept()) return;
  modDir = m_logic->modDir;
  workingDir = m_logic->workingDir;
  programPath = m_logic->programPath;
  accept();
}
