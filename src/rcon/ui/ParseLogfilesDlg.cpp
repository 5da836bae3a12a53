#include "rcon/ui/ParseLogfilesDlg.h"

#include <sys/stat.h>

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/SettingsRecord.h"
#include "platform/FileChooser.h"
#include "platform/ui/ScreenBoundMessageBox.h"
#include "rcon/RconLog.h"
#include "rcon/RconSession.h"

namespace {
constexpr int kSizeRole = Qt::UserRole;
std::string FromQ(const QString& s) { return s.toStdString(); }
QString ToQ(const std::string& s) { return QString::fromStdString(s); }
int KiB(uint64_t bytes) { return static_cast<int>(bytes >> 10); }
// The per-file label while no file of the run has begun.
constexpr const char* kParsingNoFile = "Parsing file:";
}  // namespace

CParseLogfilesDlg::CParseLogfilesDlg(CRconLog& log, FileChooser* files, QWidget* parent)
    : QDialog(parent), m_log(log), m_files(files) {
  setWindowTitle("Parse logfiles");
  auto* top = new QVBoxLayout(this);
  m_list = new QTreeWidget(this);
  m_list->setHeaderLabels({"Logfiles"});
  m_list->setRootIsDecorated(false);
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_list->header()->resizeSection(0, 405);
  top->addWidget(m_list, 1);
  auto* fileButtons = new QHBoxLayout;
  m_add = new QPushButton("&Add files...", this);
  m_delete = new QPushButton("&Delete files", this);
  fileButtons->addWidget(m_add);
  fileButtons->addWidget(m_delete);
  fileButtons->addStretch(1);
  top->addLayout(fileButtons);
  top->addWidget(new QLabel("Full parsing progress:", this));
  m_total = new QProgressBar(this);
  top->addWidget(m_total);
  m_parsing = new QLabel(kParsingNoFile, this);
  top->addWidget(m_parsing);
  m_file = new QProgressBar(this);
  top->addWidget(m_file);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  m_start = new QPushButton("&Start", this);
  m_start->setDefault(true);
  m_close = new QPushButton("&Close", this);
  bottom->addWidget(m_start);
  bottom->addWidget(m_close);
  top->addLayout(bottom);
  for (QProgressBar* bar : {m_total, m_file}) {
    bar->setRange(0, 0);
    bar->setValue(0);
    bar->setRange(0, 1);
  }
  m_timer = new QTimer(this);
  m_timer->setInterval(20);
  connect(m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
  connect(m_add, &QPushButton::clicked, this, [this] { OnAddFiles(); });
  connect(m_delete, &QPushButton::clicked, this, [this] { OnDeleteFiles(); });
  connect(m_start, &QPushButton::clicked, this, [this] { OnStartStop(); });
  connect(m_close, &QPushButton::clicked, this, [this] { reject(); });
  UpdateButtons();
  // The dialog opens with the file choice.
  QTimer::singleShot(0, this, [this] { OnAddFiles(); });
}

CParseLogfilesDlg::~CParseLogfilesDlg() = default;

int CParseLogfilesDlg::AddLogFile(const std::string& path, uint64_t size) {
  if (size == 0) return 0;
  // Linux paths are case-sensitive: two names differing in case are two files.
  for (int i = 0; i < m_list->topLevelItemCount(); ++i)
    if (FromQ(m_list->topLevelItem(i)->text(0)) == path) return 0;
  auto* item = new QTreeWidgetItem(QStringList{ToQ(path)});
  item->setData(0, kSizeRole, QVariant::fromValue<qulonglong>(size));
  m_list->insertTopLevelItem(0, item);
  return 1;
}

void CParseLogfilesDlg::OnAddFiles() {
  if (Running()) return;
  CSettingsRecord& s = m_log.Session().Settings();
  QStringList chosen;
  if (m_files) {
    if (auto one = m_files->OpenFile("Logfiles (*.log)|*.log|Text Files (*.txt)|*.txt|All Files (*.*)|*.*||", "log"))
      chosen << ToQ(*one);
  } else {
    chosen = QFileDialog::getOpenFileNames(this, "Select logfiles for parsing... (multible selections allowed)",
                                           ToQ(s.m_Logs_LastParseDir),
                                           "Logfiles (*.log);;Text Files (*.txt);;All Files (*)");
  }
  if (chosen.isEmpty()) return;
  const std::string first = FromQ(chosen.front());
  s.m_Logs_LastParseDir = first.substr(0, first.rfind('/') + 1);
  for (const QString& q : chosen) {
    const std::string path = FromQ(q);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) AddLogFile(path, static_cast<uint64_t>(st.st_size));
  }
  UpdateButtons();
}

void CParseLogfilesDlg::OnDeleteFiles() {
  if (Running()) return;
  for (QTreeWidgetItem* item : m_list->selectedItems()) delete item;
  UpdateButtons();
}

void CParseLogfilesDlg::OnStartStop() {
  if (Running()) {
    m_replay->RequestStop();
    return;
  }
  if (m_list->topLevelItemCount() == 0) return;
  std::vector<LogReplayFile> files;
  for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = m_list->topLevelItem(i);
    files.push_back({FromQ(item->text(0)), item->data(0, kSizeRole).toULongLong()});
  }
  m_replay = std::make_unique<CLogReplay>(m_log, std::move(files));
  m_replay->Start();
  m_start->setText("&Stop");
  UpdateButtons();
  m_timer->start();
}

void CParseLogfilesDlg::OnTimer() {
  if (!m_replay) return;
  const bool done = m_replay->Step();
  const LogReplayProgress p = m_replay->Progress();
  m_parsing->setText(p.parsingText.empty() ? QString(kParsingNoFile) : ToQ(p.parsingText));
  m_file->setRange(0, std::max(1, KiB(p.fileSize)));
  m_file->setValue(std::min(m_file->maximum(), KiB(p.fileBytes)));
  m_total->setRange(0, std::max(1, KiB(p.totalSize)));
  m_total->setValue(std::min(m_total->maximum(), KiB(p.totalBytes)));
  if (done) FinishReplay();
}

void CParseLogfilesDlg::FinishReplay() {
  m_timer->stop();
  m_file->setValue(m_file->maximum());
  m_total->setValue(m_total->maximum());
  m_list->clear();
  const bool failed = m_replay->Failed();
  const QString text = ToQ(m_replay->ResultText()), caption = ToQ(m_replay->ResultCaption());
  m_start->setText("&Start");
  UpdateButtons();
  // The message box waits until the timer's handler has returned.
  QTimer::singleShot(0, this, [this, failed, text, caption] {
    CScreenBoundMessageBox box(failed ? QMessageBox::Critical : QMessageBox::Information, caption, text,
                               QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);  // file names are no markup
    box.exec();
  });
}

void CParseLogfilesDlg::UpdateButtons() {
  const bool running = Running();
  m_close->setEnabled(!running);
  m_add->setEnabled(!running);
  m_delete->setEnabled(!running);
  m_start->setEnabled(running || m_list->topLevelItemCount() > 0);
}

void CParseLogfilesDlg::reject() {
  if (Running()) return;
  QDialog::reject();
}
