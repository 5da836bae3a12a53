#include "session/ui/GeneralOptionsPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/TemplateEdit.h"
#include "core/SettingsRecord.h"
#include "platform/FileChooser.h"
#include "platform/ui/TextCodec.h"

using namespace optui;

namespace {
QSlider* Slider(int low, int high, int tick, const char* name, QWidget* parent) {
  auto* s = new QSlider(Qt::Horizontal, parent);
  s->setObjectName(name);
  s->setRange(low, high);
  s->setTickInterval(tick);
  s->setTickPosition(QSlider::TicksBelow);
  s->setPageStep(tick);
  return s;
}

void SetSlider(QSlider* s, int value) {
  const QSignalBlocker block(s);
  s->setValue(value);
}
}  // namespace

// --- General Options ------------------------------------------------------------

CPDOptionsGeneral::CPDOptionsGeneral(const OptionsServices& services, QWidget* parent)
    : COptionsPage(parent), m_logic(*services.settings) {
  auto* layout = new QVBoxLayout(this);

  auto* dither = new QGroupBox("Dithering of servers", this);
  auto* ditherRow = new QHBoxLayout(dither);
  m_serverAlter = Slider(1, 25, 1, "serverAlter", dither);
  ditherRow->addWidget(new QLabel("fast", dither));
  ditherRow->addWidget(m_serverAlter, 1);
  ditherRow->addWidget(new QLabel("slow", dither));
  layout->addWidget(dither);

  auto* pingRow = new QHBoxLayout;
  m_autoPing = Check("Ping highlighted server every", "autoPing", this);
  m_pingDelay = Slider(1, 120, 10, "pingDelay", this);
  m_pingDelayText = new QLabel(this);
  m_pingDelayText->setObjectName("pingDelayText");
  m_pingDelayText->setMinimumWidth(80);
  pingRow->addWidget(m_autoPing);
  pingRow->addWidget(m_pingDelay, 1);
  pingRow->addWidget(m_pingDelayText);
  layout->addLayout(pingRow);

  auto* wonRow = new QHBoxLayout;
  m_getwonids = Check("Try to get wonids,... without rcon   (CS 1.3 only)", "getwonids", this);
  wonRow->addWidget(m_getwonids);
  layout->addLayout(wonRow);
  auto* pelluxRow = new QHBoxLayout;
  m_getPelluxWonids = Check("Try to get wonids,... without rcon", "getPelluxWonids", this);
  pelluxRow->addWidget(m_getPelluxWonids);
  pelluxRow->addWidget(Link("(Pellux)", services.settings->m_logPluginWebAddress, "pelluxLink", services, this));
  pelluxRow->addStretch(1);
  layout->addLayout(pelluxRow);
  m_autoApplyFilter = Check("Apply filter after changing filter settings", "autoApplyFilter", this);
  m_beep = Check("Beep if someone enters / leaves the server", "beepOnEnterLeave", this);
  m_askBeforeSave = Check("Ask before saving a serverlist", "askBeforeSave", this);
  layout->addWidget(m_autoApplyFilter);
  layout->addWidget(m_beep);
  layout->addWidget(m_askBeforeSave);

  auto* pings = new QHBoxLayout;
  pings->addWidget(new QLabel("Simultanous Pings:", this));
  m_portAnz = Slider(5, 61, 5, "portAnz", this);
  m_portAnzText = new QLabel(this);
  m_portAnzText->setObjectName("portAnzText");
  m_portAnzText->setMinimumWidth(30);
  m_preset = List(kLineSpeedPresets, 7, "linePreset", this);
  pings->addWidget(m_portAnz, 1);
  pings->addWidget(m_portAnzText);
  pings->addWidget(m_preset);
  layout->addLayout(pings);

  m_fastmode = Check("Pinging: Fast mode (use filter for timeout)", "fastmode", this);
  m_dontGetRules = Check("Pinging: Dont get rules", "dontGetRules", this);
  m_dontGetPlayers = Check("Pinging: Dont update nick name buddys when pinging", "dontGetPlayers", this);
  layout->addWidget(m_fastmode);
  layout->addWidget(m_dontGetRules);
  layout->addWidget(m_dontGetPlayers);

  auto* startup = new QGroupBox("On ORV Startup", this);
  auto* startupLayout = new QVBoxLayout(startup);
  const char* texts[4] = {"Do nothing", "Get server list from master server", "Ping all server",
                          "Ping all shown server"};
  for (int i = 0; i < 4; ++i) {
    m_startup[i] = new QRadioButton(texts[i], startup);
    m_startup[i]->setObjectName(QString("startup%1").arg(i));
    startupLayout->addWidget(m_startup[i]);
  }
  layout->addWidget(startup);
  layout->addStretch(1);

  connect(m_serverAlter, &QSlider::valueChanged, this, [this] { Pull(); });
  connect(m_pingDelay, &QSlider::valueChanged, this, [this] {
    Pull();
    Push();
  });
  connect(m_portAnz, &QSlider::valueChanged, this, [this](int v) {
    m_logic.PositionMoved(v);
    Push();
  });
  connect(m_preset, &QComboBox::activated, this, [this] { OnPreset(); });
  connect(m_autoPing, &QCheckBox::clicked, this, [this] {
    Pull();
    Push();
  });
}

void CPDOptionsGeneral::Init() {
  m_logic.Init();
  Push();
}

void CPDOptionsGeneral::OnPreset() {
  m_logic.PresetChosen(m_preset->currentIndex());
  Push();
}

void CPDOptionsGeneral::Pull() {
  CGeneralOptionsLogic& l = m_logic;
  l.serverAlter = m_serverAlter->value();
  l.autoPing = m_autoPing->isChecked();
  l.pingDelaySeconds = m_pingDelay->value();
  l.getwonids = m_getwonids->isChecked();
  l.getPelluxWonids = m_getPelluxWonids->isChecked();
  l.autoApplyFilter = m_autoApplyFilter->isChecked();
  l.beepOnEnterLeave = m_beep->isChecked();
  l.askBeforeSave = m_askBeforeSave->isChecked();
  l.position = m_portAnz->value();
  l.fastmode = m_fastmode->isChecked();
  l.dontGetRules = m_dontGetRules->isChecked();
  l.dontGetPlayers = m_dontGetPlayers->isChecked();
  l.getListOnStartup = 0;
  for (int i = 0; i < 4; ++i)
    if (m_startup[i]->isChecked()) {
      l.getListOnStartup = i;
      break;
    }
}

void CPDOptionsGeneral::Push() {
  const CGeneralOptionsLogic& l = m_logic;
  SetSlider(m_serverAlter, l.serverAlter);
  SetChecked(m_autoPing, l.autoPing);
  SetSlider(m_pingDelay, l.pingDelaySeconds);
  m_pingDelayText->setText(ToQString(l.PingDelayText()));
  SetChecked(m_getwonids, l.getwonids);
  SetChecked(m_getPelluxWonids, l.getPelluxWonids);
  SetChecked(m_autoApplyFilter, l.autoApplyFilter);
  SetChecked(m_beep, l.beepOnEnterLeave);
  SetChecked(m_askBeforeSave, l.askBeforeSave);
  SetSlider(m_portAnz, l.position);
  m_portAnzText->setText(ToQString(l.PositionText()));
  {
    const QSignalBlocker block(m_preset);
    m_preset->setCurrentIndex(l.preset);
  }
  SetChecked(m_fastmode, l.fastmode);
  SetChecked(m_dontGetRules, l.dontGetRules);
  SetChecked(m_dontGetPlayers, l.dontGetPlayers);
  m_startup[l.getListOnStartup >= 0 && l.getListOnStartup < 4 ? l.getListOnStartup : 0]->setChecked(true);
  m_pingDelay->setEnabled(l.PingDelayEnabled());
  m_pingDelayText->setEnabled(l.PingDelayEnabled());
}

int CPDOptionsGeneral::Apply() {
  if (!Initialised()) return 1;
  Pull();
  return m_logic.Apply();
}

// --- Anticheats / Tools -----------------------------------------------------------

CPDOptionsPBTools::CPDOptionsPBTools(const OptionsServices& services, int startPage, QWidget* parent)
    : COptionsPage(parent), m_services(services), m_logic(*services.settings, startPage) {
  auto* layout = new QVBoxLayout(this);
  const QIcon browseIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);

  auto* ac = new QGroupBox("Anticheats", this);
  auto* acGrid = new QGridLayout(ac);
  m_noAnticheats = Check("Do not start Anticheats", "noAnticheats", ac);
  m_askBeforeStart = Check("Ask before start Anticheats", "askBeforeStart", ac);
  m_startWithOrv = Check("Start Anticheats while starting ORV", "startWithOrv", ac);
  m_closeAfterPlaying = Check("Close Anticheats after playing", "closeAfterPlaying", ac);
  m_closeAfterQuitting = Check("Close Anticheats after quitting", "closeAfterQuitting", ac);
  acGrid->addWidget(m_noAnticheats, 0, 0);
  acGrid->addWidget(m_askBeforeStart, 0, 1, 1, 2);
  acGrid->addWidget(m_startWithOrv, 1, 0);
  acGrid->addWidget(m_closeAfterPlaying, 1, 1);
  acGrid->addWidget(m_closeAfterQuitting, 1, 2);
  const CSettingsRecord& s = *services.settings;
  const std::string* web[3] = {&s.m_PBWebAddress, &s.m_PAWebAddress, &s.m_CDWebAddress};
  for (int i = 0; i < 3; ++i) {
    m_links[i] = Link(kAnticheatNames[i], *web[i], QString("acLink%1").arg(i).toUtf8().constData(), services, ac);
    m_paths[i] = new QLineEdit(ac);
    m_paths[i]->setObjectName(QString("acPath%1").arg(i));
    m_acBrowse[i] = new QPushButton(browseIcon, "Browse", ac);
    m_acBrowse[i]->setObjectName(QString("acBrowse%1").arg(i));
    m_acBrowse[i]->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    acGrid->addWidget(m_links[i], 2 + i, 0);
    acGrid->addWidget(m_paths[i], 2 + i, 1);
    acGrid->addWidget(m_acBrowse[i], 2 + i, 2);
    connect(m_acBrowse[i], &QPushButton::clicked, this, [this, i] { Browse(i); });
  }
  acGrid->setColumnStretch(1, 1);
  layout->addWidget(ac);

  auto* tools = new QGroupBox("Run Tool", this);
  auto* toolsLayout = new QVBoxLayout(tools);
  for (int r = 0; r < 3; ++r) {
    Row& row = m_rows[r];
    auto name = [r](const char* base) { return QString("%1%2").arg(base).arg(r).toUtf8(); };
    row.mode = List(kToolRunModes, 5, name("toolMode").constData(), tools);
    row.command = TemplateEdit(name("toolCommand").constData(), false, tools);
    row.command->noTags = 1;
    row.browse = new QPushButton(browseIcon, "Browse", tools);
    row.browse->setObjectName(name("toolBrowse"));
    row.placeholders = PlaceholderButton(name("toolPlaceholders").constData(), tools);
    row.ask = Check("Ask before run the tool", name("toolAsk").constData(), tools);
    row.closeInstead = Check("Close the tool instead of running it", name("toolCloseInstead").constData(), tools);
    row.closeDisconnect =
        Check("Try to close tool after disconnecting", name("toolCloseDisconnect").constData(), tools);
    row.closeQuit = Check("Try to close tool after quiting ORV", name("toolCloseQuit").constData(), tools);
    row.wait = Check("Wait until tool has closed", name("toolWait").constData(), tools);
    auto* line = new QHBoxLayout;
    line->addWidget(row.mode);
    line->addWidget(row.command, 1);
    line->addWidget(row.browse);
    line->addWidget(row.placeholders);
    auto* boxes = new QGridLayout;
    boxes->addWidget(row.ask, 0, 0);
    boxes->addWidget(row.closeInstead, 0, 1);
    boxes->addWidget(row.wait, 0, 2);
    boxes->addWidget(row.closeDisconnect, 1, 0);
    boxes->addWidget(row.closeQuit, 1, 1);
    toolsLayout->addLayout(line);
    toolsLayout->addLayout(boxes);

    connect(row.mode, &QComboBox::currentIndexChanged, this, [this] { UpdateStates(); });
    connect(row.closeInstead, &QCheckBox::clicked, this, [this] { UpdateStates(); });
    connect(row.wait, &QCheckBox::clicked, this, [this] {
      Pull();
      m_logic.WaitRule();
      Push();
    });
    connect(row.closeDisconnect, &QCheckBox::clicked, this, [this] {
      Pull();
      m_logic.CloseAfterDisconnectRule();
      Push();
    });
    connect(row.closeQuit, &QCheckBox::clicked, this, [this] {
      Pull();
      m_logic.CloseAfterQuitRule();
      Push();
    });
    connect(row.browse, &QPushButton::clicked, this, [this, r] { Browse(3 + r); });
    connect(row.placeholders, &QPushButton::clicked, this, [this, r] { m_rows[r].command->ShowPlaceholderMenu(); });
  }
  layout->addWidget(tools);
  layout->addStretch(1);

  connect(m_noAnticheats, &QCheckBox::clicked, this, [this] { UpdateStates(); });
  connect(m_closeAfterPlaying, &QCheckBox::clicked, this, [this] {
    Pull();
    m_logic.AnticheatCloseClicked(true);
    Push();
  });
  connect(m_closeAfterQuitting, &QCheckBox::clicked, this, [this] {
    Pull();
    m_logic.AnticheatCloseClicked(false);
    Push();
  });
}

void CPDOptionsPBTools::Init() {
  m_logic.Init();
  Push();
  // Opened once the page is on screen.
  const int browse = m_logic.TakeStartBrowse();
  if (browse >= 0) QTimer::singleShot(0, this, [this, browse] { Browse(browse); });
}

void CPDOptionsPBTools::Browse(int which) {
  if (!m_services.files) return;
  // The edit's text is where the dialog starts.
  const std::string current = which < 3 ? m_paths[which]->text().toStdString() : m_rows[which - 3].command->Text();
  const std::optional<std::string> path =
      m_services.files->OpenFile(CToolsOptionsLogic::BrowseFilter(which < 3 ? which : 3), "exe", current);
  if (!path) return;
  if (which < 3)
    m_paths[which]->setText(ToQString(*path));
  else
    m_rows[which - 3].command->SetText(*path);
}

void CPDOptionsPBTools::Pull() {
  CToolsOptionsLogic& l = m_logic;
  l.noAnticheats = m_noAnticheats->isChecked();
  l.askBeforeStart = m_askBeforeStart->isChecked();
  l.startWithOrv = m_startWithOrv->isChecked();
  l.closeAfterPlaying = m_closeAfterPlaying->isChecked();
  l.closeAfterQuitting = m_closeAfterQuitting->isChecked();
  for (int i = 0; i < 3; ++i) l.paths[i] = FromQString(m_paths[i]->text());
  for (int r = 0; r < 3; ++r) {
    const Row& row = m_rows[r];
    ToolRowOptions& o = l.rows[r];
    o.mode = std::max(0, row.mode->currentIndex());
    o.command = row.command->Text();
    o.ask = row.ask->isChecked();
    o.closeInstead = row.closeInstead->isChecked();
    o.closeAfterDisconnect = row.closeDisconnect->isChecked();
    o.closeAfterQuit = row.closeQuit->isChecked();
    o.wait = row.wait->isChecked();
  }
}

void CPDOptionsPBTools::Push() {
  CToolsOptionsLogic& l = m_logic;
  SetChecked(m_noAnticheats, l.noAnticheats);
  SetChecked(m_askBeforeStart, l.askBeforeStart);
  SetChecked(m_startWithOrv, l.startWithOrv);
  SetChecked(m_closeAfterPlaying, l.closeAfterPlaying);
  SetChecked(m_closeAfterQuitting, l.closeAfterQuitting);
  for (int i = 0; i < 3; ++i)
    if (FromQString(m_paths[i]->text()) != l.paths[i]) m_paths[i]->setText(ToQString(l.paths[i]));
  const bool ac = l.AnticheatControlsEnabled();
  for (QWidget* w : std::initializer_list<QWidget*>{m_askBeforeStart, m_startWithOrv, m_closeAfterPlaying,
                                                     m_closeAfterQuitting})
    w->setEnabled(ac);
  for (int i = 0; i < 3; ++i) {
    m_paths[i]->setEnabled(ac);
    m_acBrowse[i]->setEnabled(ac);
    m_links[i]->setEnabled(ac);
  }
  for (int r = 0; r < 3; ++r) {
    Row& row = m_rows[r];
    const ToolRowEnabled e = l.RowRule(r);
    const ToolRowOptions& o = l.rows[r];
    {
      const QSignalBlocker block(row.mode);
      row.mode->setCurrentIndex(o.mode);
    }
    if (row.command->Text() != o.command) row.command->SetText(o.command);
    SetChecked(row.ask, o.ask);
    SetChecked(row.closeInstead, o.closeInstead);
    SetChecked(row.closeDisconnect, o.closeAfterDisconnect);
    SetChecked(row.closeQuit, o.closeAfterQuit);
    SetChecked(row.wait, o.wait);
    row.command->setEnabled(e.command);
    row.browse->setEnabled(e.command);
    row.ask->setEnabled(e.command);
    row.closeInstead->setEnabled(e.command);
    row.closeDisconnect->setEnabled(e.closeAfterDisconnect);
    row.closeQuit->setEnabled(e.closeBoxes);
    row.wait->setEnabled(e.closeBoxes);
    row.placeholders->setEnabled(e.placeholders);
  }
}

void CPDOptionsPBTools::UpdateStates() {
  if (!Initialised()) return;
  Pull();
  Push();
}

int CPDOptionsPBTools::Apply() {
  if (!Initialised()) return 1;
  Pull();
  return m_logic.Apply();
}

// --- Action on game startup ------------------------------------------------------

CPDOptionsJoinGeneral::CPDOptionsJoinGeneral(const OptionsServices& services, QWidget* parent)
    : COptionsPage(parent), m_logic(*services.settings) {
  auto* group = new QGroupBox("When joining a game", this);
  auto* grid = new QGridLayout(group);
  m_onRunGame = List(kOnRunGameItems, 3, "onRunGame", group);
  m_winAmp = new QComboBox(group);
  m_winAmp->setObjectName("winAmpAction");
  for (int i = 0; i < kWinAmpItemCount; ++i) m_winAmp->addItem(ToQString(WinAmpActionItem(i)));
  m_viewGameOptions = Check("View \"Change Name\" dialog when starting a game", "viewGameOptions", group);
  grid->addWidget(new QLabel("ORV:", group), 0, 0);
  grid->addWidget(m_onRunGame, 0, 1);
  grid->addWidget(new QLabel("Winamp:", group), 1, 0);
  grid->addWidget(m_winAmp, 1, 1);
  grid->addWidget(m_viewGameOptions, 2, 0, 1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addStretch(1);
}

void CPDOptionsJoinGeneral::Init() {
  m_logic.Init();
  SetChecked(m_viewGameOptions, m_logic.viewGameOptions);
  m_onRunGame->setCurrentIndex(m_logic.onRunGame);
  m_winAmp->setCurrentIndex(m_logic.winAmpAction);
}

int CPDOptionsJoinGeneral::Apply() {
  if (!Initialised()) return 1;
  m_logic.onRunGame = m_onRunGame->currentIndex();
  m_logic.viewGameOptions = m_viewGameOptions->isChecked();
  m_logic.winAmpAction = m_winAmp->currentIndex();
  return m_logic.Apply();
}
