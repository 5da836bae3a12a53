#include "players/ui/WonIDImportExportDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "platform/ui/TextCodec.h"
#include "players/WonIDEditor.h"
#include "players/ui/WonIDDialogFrame.h"

namespace {

const char* const kTitles[] = {"Import banned.cfg", "Export textfile", "Export banned.cfg",
                               "Import userinfo AM plugin database"};

}  // namespace

CWonIDImportExportDlg::CWonIDImportExportDlg(QWidget* parent, CWonIDDatabase& db, Prompt& prompt, FileChooser& files,
                                             int mode)
    : QDialog(parent), m_db(db), m_prompt(prompt), m_files(files), m_mode(mode & 3) {
  m_export = m_mode == WonIDImportExportMode::ExportText || m_mode == WonIDImportExportMode::ExportBanned;
  auto* outer = StartWonIDDialog(*this, kTitles[m_mode]);
  box = new QGroupBox(kTitles[m_mode], this);
  outer->addWidget(box);
  auto* grid = new QGridLayout(box);
  groupLabel = new QLabel(m_export ? "Group:" : "Move WonIDs/IPs to group:", box);
  group = new QComboBox(box);
  grid->addWidget(groupLabel, 0, 0);
  grid->addWidget(group, 0, 1);
  wonids = new QRadioButton("WonIDs", box);
  ips = new QRadioButton("IPs", box);
  both = new QRadioButton("Both", box);
  wonids->setChecked(true);
  grid->addWidget(wonids, 1, 0);
  grid->addWidget(ips, 1, 1);
  grid->addWidget(both, 1, 2);
  bannedOnly = new QCheckBox("Export entries with banned - flag only", box);
  append = new QCheckBox("Append entries if file already exists", box);
  dontChange = new QCheckBox("Do not change existing entries at all", box);
  keepGroup = new QCheckBox("Do not change group and banned flag of existing entries", box);
  markBanned = new QCheckBox("Mark entries as banned", box);
  colBanned = new QCheckBox("Banned flag", box);
  colGroup = new QCheckBox("Group", box);
  colComment = new QCheckBox("Comment", box);
  colCreated = new QCheckBox("Created - date", box);
  colLastEdit = new QCheckBox("Last modified - date", box);
  int row = 2;
  for (QCheckBox* c : {bannedOnly, append, dontChange, keepGroup, markBanned, colBanned, colGroup, colComment,
                       colCreated, colLastEdit})
    grid->addWidget(c, row++, 0, 1, 3);
  // The two import rules exclude each other.
  connect(dontChange, &QCheckBox::toggled, this, [this](bool on) {
    if (on) keepGroup->setChecked(false);
  });
  connect(keepGroup, &QCheckBox::toggled, this, [this](bool on) {
    if (on) dontChange->setChecked(false);
  });

  if (m_export) group->addItem("<All groups>");
  for (const WonIDGroup& g : db.Groups())
    if (!g.name.empty()) group->addItem(ToQString(g.name));
  group->setCurrentIndex(0);
  if (!m_export) {
    bannedOnly->hide();
    append->hide();
    if (m_mode == WonIDImportExportMode::ImportBanned) {
      keepGroup->hide();
      markBanned->setChecked(true);
      group->setCurrentIndex(3);
    }
  } else {
    dontChange->hide();
    markBanned->hide();
    keepGroup->hide();
    bannedOnly->setChecked(m_mode == WonIDImportExportMode::ExportBanned);
  }
  if (m_mode != WonIDImportExportMode::ExportText)
    for (QCheckBox* c : {colBanned, colGroup, colComment, colCreated, colLastEdit}) c->hide();

  outer->addWidget(WonIDDialogButtons(*this, true, [this] { OnOk(); }));
}

WonIDImportExportOptions CWonIDImportExportDlg::Options() const {
  WonIDImportExportOptions o;
  o.kinds = both->isChecked() ? WonIDKinds::kBoth : ips->isChecked() ? WonIDKinds::kIps : WonIDKinds::kWonIDs;
  int index = group->currentIndex();
  if (m_export) {
    // "<All groups>" first, then the named groups in order.
    if (index <= 0) {
      o.groupMask = 0xFFFFFFFFu;
    } else {
      int g = 0;
      for (int seen = 0; g < kWonIDGroupCount; ++g)
        if (!m_db.Groups()[g].name.empty() && ++seen == index) break;
      o.groupMask = g < kWonIDGroupCount ? 1u << g : 0;
    }
    int opt = 0;
    if (bannedOnly->isChecked()) opt |= WonIDExportOption::kBannedOnly;
    if (append->isChecked()) opt |= WonIDExportOption::kAppend;
    if (m_mode == WonIDImportExportMode::ExportText) {
      if (colBanned->isChecked()) opt |= WonIDExportOption::kBannedFlag;
      if (colGroup->isChecked()) opt |= WonIDExportOption::kGroup;
      if (colComment->isChecked()) opt |= WonIDExportOption::kComment;
      if (colCreated->isChecked()) opt |= WonIDExportOption::kCreated;
      if (colLastEdit->isChecked()) opt |= WonIDExportOption::kLastEdit;
    }
    o.exportOptions = opt;
  } else {
    int g = 0;
    for (int seen = -1; g < kWonIDGroupCount; ++g)
      if (!m_db.Groups()[g].name.empty() && ++seen == index) break;
    o.groupFlags = (g < kWonIDGroupCount ? g : 0) | (markBanned->isChecked() ? 0x80 : 0);
    o.importRules = dontChange->isChecked() ? WonIDImportRule::kDontChange
                    : keepGroup->isChecked() ? WonIDImportRule::kKeepGroup
                                             : 0;
  }
  return o;
}

void CWonIDImportExportDlg::OnOk() {
  const WonIDImportExportOptions o = Options();
  hide();
  RunImportExport(m_db, m_prompt, m_files, m_mode, o);
  accept();
}

void CWonIDImportExportDlg::Run(QWidget* parent, CWonIDDatabase& db, Prompt& prompt, FileChooser& files, int mode) {
  CWonIDImportExportDlg dlg(parent, db, prompt, files, mode);
  dlg.exec();
}
