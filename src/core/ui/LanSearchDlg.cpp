#include "core/ui/LanSearchDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/SettingsRecord.h"

namespace {
using S = LanSearchState;

QString ControlName(const char* kind, int id) { return QString("%1%2").arg(kind).arg(id); }

QSpinBox* PortBox(QWidget* parent, int id, int value) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(ControlName("edit", id));
  box->setRange(1, 65535);  // a port number, nothing else
  box->setValue(value);
  return box;
}
}  // namespace

CLanSearchDlg::CLanSearchDlg(const LanSearchState& state, QWidget* parent) : QDialog(parent) {
  setObjectName("dialog2008");
  setWindowTitle("Search LAN for servers");
  auto* layout = new QVBoxLayout(this);

  auto* searchGroup = new QGroupBox("Search Lan for Half Life servers", this);
  auto* grid = new QGridLayout(searchGroup);
  m_search = new QCheckBox("Search Port range:", searchGroup);
  m_search->setObjectName(ControlName("check", S::kSearch));
  m_search->setChecked(state.search);
  m_default = new QRadioButton("27005 - 27115", searchGroup);
  m_default->setObjectName(ControlName("radio", S::kDefaultRange));
  m_manual = new QRadioButton("Manual:    from ", searchGroup);
  m_manual->setObjectName(ControlName("radio", S::kManualRange));
  (state.manual ? m_manual : m_default)->setChecked(true);
  m_from = PortBox(searchGroup, S::kPortFrom, state.portFrom);
  m_toLabel = new QLabel("to", searchGroup);
  m_toLabel->setObjectName(ControlName("label", S::kToLabel));
  m_to = PortBox(searchGroup, S::kPortTo, state.portTo);
  grid->addWidget(m_search, 0, 0, 1, 4);
  grid->addWidget(m_default, 1, 0, 1, 4);
  grid->addWidget(m_manual, 2, 0);
  grid->addWidget(m_from, 2, 1);
  grid->addWidget(m_toLabel, 2, 2);
  grid->addWidget(m_to, 2, 3);
  layout->addWidget(searchGroup);

  auto* options = new QGroupBox("Options", this);
  auto* optionsLayout = new QVBoxLayout(options);
  const struct {
    int id;
    const char* text;
  } boxes[] = {
      {S::kAutoSearch, "Search automatically every minute"},
      {S::kNotWhilePlaying, "Do not search while playing"},
      {S::kDeleteDown, "Delete down servers automatically"},
      {S::kKeepFavorites, "Do not delete favorit servers"},
      {S::kDontSave, "Do not save found servers"},
      {S::kScanLocal, "Explicitly scan my computer too"},
  };
  for (const auto& b : boxes) {
    auto* box = new QCheckBox(b.text, options);
    box->setObjectName(ControlName("check", b.id));
    box->setChecked(state.Flag(S::FlagOfControl(b.id)));
    optionsLayout->addWidget(box);
    m_flagBoxes[b.id] = box;
  }
  layout->addWidget(options);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  for (QAbstractButton* b : {static_cast<QAbstractButton*>(m_search), static_cast<QAbstractButton*>(m_manual),
                             static_cast<QAbstractButton*>(m_default)})
    connect(b, &QAbstractButton::toggled, this, &CLanSearchDlg::ApplyRules);
  for (auto& [id, box] : m_flagBoxes) connect(box, &QCheckBox::toggled, this, &CLanSearchDlg::ApplyRules);
  ApplyRules();
}

LanSearchState CLanSearchDlg::State() const {
  LanSearchState s;
  s.search = m_search->isChecked();
  s.manual = m_manual->isChecked();
  s.portFrom = m_from->value();
  s.portTo = m_to->value();
  for (const auto& [id, box] : m_flagBoxes) s.SetFlag(S::FlagOfControl(id), box->isChecked());
  return s;
}

void CLanSearchDlg::ApplyRules() {
  const LanSearchState s = State();
  m_default->setEnabled(s.IsEnabled(S::kDefaultRange));
  m_manual->setEnabled(s.IsEnabled(S::kManualRange));
  m_from->setEnabled(s.IsEnabled(S::kPortFrom));
  m_toLabel->setEnabled(s.IsEnabled(S::kToLabel));
  m_to->setEnabled(s.IsEnabled(S::kPortTo));
  for (auto& [id, box] : m_flagBoxes) box->setEnabled(s.IsEnabled(id));
}

bool CLanSearchDlg::Edit(CSettingsRecord& settings, QWidget* parent) {
  CLanSearchDlg dlg(LanSearchState::FromSettings(settings), parent);
  if (dlg.exec() != QDialog::Accepted) return false;
  dlg.State().ApplyTo(settings);
  return true;
}
