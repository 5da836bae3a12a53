#include "core/ui/PingProgressDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/FocusReturn.h"

namespace {
// The pump updates the model on every tick; the texts follow at this pace.
constexpr int kRefreshMs = 100;
}  // namespace

CPingProgressDlg::CPingProgressDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Pinging....");
  setModal(true);

  auto* progressGroup = new QGroupBox("Progress", this);
  auto* progressRow = new QHBoxLayout(progressGroup);
  m_progress = new QProgressBar(progressGroup);
  m_progress->setTextVisible(false);
  progressRow->addWidget(new QLabel("0%", progressGroup));
  progressRow->addWidget(m_progress, 1);
  progressRow->addWidget(new QLabel("100%", progressGroup));

  auto* queriesGroup = new QGroupBox("simultaneous queries", this);
  auto* queries = new QGridLayout(queriesGroup);
  m_slider = new QSlider(Qt::Horizontal, queriesGroup);
  m_slider->setRange(PingProgress::kSliderMin, PingProgress::kSliderMax);
  m_slider->setTickInterval(5);
  m_slider->setTickPosition(QSlider::TicksBelow);
  m_slider->setPageStep(5);
  m_count = new QLabel(queriesGroup);
  m_count->setObjectName("countText");
  m_hint = new QLabel(queriesGroup);
  m_hint->setObjectName("hintText");
  queries->addWidget(new QLabel("very slow", queriesGroup), 0, 0);
  queries->addWidget(m_slider, 0, 1);
  queries->addWidget(new QLabel("very fast", queriesGroup), 0, 2);
  auto* countRow = new QHBoxLayout;
  countRow->addWidget(new QLabel("simultaneous queries:", queriesGroup));
  countRow->addWidget(m_count);
  countRow->addStretch(1);
  countRow->addWidget(m_hint);
  queries->addLayout(countRow, 1, 0, 1, 3);

  auto* speedGroup = new QGroupBox("Speed up pinging process", this);
  auto* speed = new QGridLayout(speedGroup);
  m_fastMode = new QCheckBox("Fast mode (use filter for timeout)", speedGroup);
  m_dontGetRules = new QCheckBox("Dont get rules (No detection of Anticheats and Free Slots)", speedGroup);
  m_dontGetPlayers = new QCheckBox("Dont get Players (No update of nickname buddies)", speedGroup);
  speed->addWidget(new QLabel("Ping speed", speedGroup), 0, 1);
  speed->addWidget(new QLabel("Ping accuracy", speedGroup), 0, 2);
  speed->addWidget(m_fastMode, 1, 0);
  speed->addWidget(new QLabel("High", speedGroup), 1, 1);
  speed->addWidget(new QLabel("low", speedGroup), 1, 2);
  speed->addWidget(m_dontGetRules, 2, 0);
  speed->addWidget(m_dontGetPlayers, 3, 0);

  m_stop = new QPushButton("Stop", this);
  m_stop->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_stop);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(progressGroup);
  layout->addWidget(queriesGroup);
  layout->addWidget(speedGroup);
  layout->addLayout(buttons);

  // Each box is copied at once; the pump reads it on its next tick.
  auto model = [this]() -> PingProgress& { return m_model ? *m_model : m_own; };
  connect(m_fastMode, &QCheckBox::toggled, this, [model](bool on) { model().fastMode = on; });
  connect(m_dontGetRules, &QCheckBox::toggled, this, [model](bool on) { model().dontGetRules = on; });
  connect(m_dontGetPlayers, &QCheckBox::toggled, this, [model](bool on) { model().dontGetPlayers = on; });
  connect(m_slider, &QSlider::valueChanged, this, [this, model](int v) {
    model().slider = v;
    Refresh();
  });
  connect(m_stop, &QPushButton::clicked, this, &QDialog::reject);

  m_refresh = new QTimer(this);
  m_refresh->setInterval(kRefreshMs);
  connect(m_refresh, &QTimer::timeout, this, [this] { Refresh(); });
  ApplyParameters();
}

CPingProgressDlg::~CPingProgressDlg() = default;

void CPingProgressDlg::SetParameters(int total, int simultaneous, bool fastMode, bool dontGetRules,
                                     bool dontGetPlayers, std::optional<std::string> searchText) {
  PingProgress& p = m_model ? *m_model : m_own;
  p.total = total;
  p.slider = simultaneous;
  p.fastMode = fastMode;
  p.dontGetRules = dontGetRules;
  p.dontGetPlayers = dontGetPlayers;
  p.searchText = std::move(searchText);
  ApplyParameters();
}

void CPingProgressDlg::ApplyParameters() {
  const PingProgress& p = m_model ? *m_model : m_own;
  const QSignalBlocker b1(m_slider), b2(m_fastMode), b3(m_dontGetRules), b4(m_dontGetPlayers);
  m_slider->setValue(std::clamp(p.slider, PingProgress::kSliderMin, PingProgress::kSliderMax));
  m_progress->setRange(0, std::max(p.total, 0));
  m_progress->setValue(0);
  m_fastMode->setChecked(p.fastMode);
  m_dontGetRules->setChecked(p.dontGetRules);
  m_dontGetPlayers->setChecked(p.dontGetPlayers);
  Refresh();
}

int CPingProgressDlg::UpdateProgress(int serversDone) {
  PingProgress& p = m_model ? *m_model : m_own;
  p.UpdateProgress(serversDone);
  Refresh();
  return m_slider->value();
}

void CPingProgressDlg::Refresh() {
  const PingProgress& p = m_model ? *m_model : m_own;
  const int v = m_slider->value();
  m_count->setText(QString::number(v - 1));
  m_progress->setValue(std::clamp(p.done, 0, m_progress->maximum()));
  m_hint->setText(PingProgress::Hint(v));
  // A player search needs the players and rules answers.
  const bool enabled = p.DontGetBoxesEnabled();
  m_dontGetRules->setEnabled(enabled);
  m_dontGetPlayers->setEnabled(enabled);
}

void CPingProgressDlg::RunModal(PingProgress& progress) {
  if (m_model) return;  // one pass at a time
  m_model = &progress;
  m_endRequested = false;
  // The dialog is kept hidden between passes: the keys must not stay with it.
  const CFocusReturn focusBefore;
  ApplyParameters();
  m_refresh->start();
  // The pass may have ended before the dialog came up.
  if (!progress.endRequested) exec();
  m_refresh->stop();
  hide();
  m_model = nullptr;
  focusBefore.Restore(this);
}

void CPingProgressDlg::End() {
  m_endRequested = true;
  if (isVisible()) done(QDialog::Rejected);
}

void CLazyPingProgressDlg::RunModal(PingProgress& progress) {
  if (!m_dialog) m_dialog = std::make_unique<CPingProgressDlg>(m_parent);
  m_dialog->RunModal(progress);
}

void CLazyPingProgressDlg::End() {
  if (m_dialog) m_dialog->End();
}
