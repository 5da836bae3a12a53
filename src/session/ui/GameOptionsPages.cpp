#include "session/ui/GameOptionsPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdlib>

#include "controls/AddressEdit.h"
#include "core/SettingsRecord.h"
#include "core/ui/GamePathDlg.h"
#include "platform/ui/TextCodec.h"
#include "session/GameAutodetect.h"

using namespace optui;

// --- Game Options -------------------------------------------------------------

CPDOptionsGames::CPDOptionsGames(const OptionsServices& services, QWidget* parent)
    : COptionsPage(parent), m_services(services), m_logic(*services.settings) {
  auto* layout = new QVBoxLayout(this);
  auto* paths = new QGroupBox("Setup path and working dir. for Half Life mods", this);
  auto* pathsLayout = new QVBoxLayout(paths);
  m_list = new QTreeWidget(paths);
  m_list->setObjectName("launchList");
  m_list->setRootIsDecorated(false);
  m_list->setColumnCount(4);
  m_list->setHeaderLabels({"HL Mod", "Game Des.", "Path", "Working Dir"});
  const int widths[4] = {70, 100, 200, 200};
  for (int i = 0; i < 4; ++i) m_list->setColumnWidth(i, widths[i]);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  pathsLayout->addWidget(m_list);
  auto* buttons = new QHBoxLayout;
  auto* add = new QPushButton("New...", paths);
  add->setObjectName("newEntry");
  m_edit = new QPushButton("Edit...", paths);
  m_edit->setObjectName("editEntry");
  m_delete = new QPushButton("Delete", paths);
  m_delete->setObjectName("deleteEntry");
  auto* detect = new QPushButton("Autodetect", paths);
  detect->setObjectName("autodetect");
  for (QPushButton* b : {add, m_edit, m_delete, detect}) buttons->addWidget(b);
  buttons->addStretch(1);
  pathsLayout->addLayout(buttons);
  layout->addWidget(paths);

  auto* params = new QGroupBox("Parmeters", this);
  auto* grid = new QGridLayout(params);
  m_full = new QRadioButton("full", params);
  m_full->setObjectName("fullscreen");
  m_windowed = new QRadioButton("win", params);
  m_windowed->setObjectName("windowed");
  m_widthLabel = new QLabel("Width", params);
  m_width = List(kGameWidths, 8, "width", params);
  m_priority = List(kGamePriorities, 5, "priority", params);
  m_noIpx = Check("noIPX", "noIpx", params);
  m_numericPing = Check("numericping", "numericPing", params);
  m_console = Check("console", "console", params);
  m_noJoy = Check("nojoy", "noJoy", params);
  m_safe = Check("safe", "safe", params);
  m_zone = Check("zone 4096", "zone", params);
  m_rconIP = Check("rcon address", "rconIP", params);
  m_rconPort = Check("rcon port", "rconPort", params);
  m_rconPass = Check("rcon_password (if any)", "rconPass", params);
  m_clientportOn = Check("clientport", "clientportOn", params);
  m_clientport = new QLineEdit(params);
  m_clientport->setObjectName("clientport");
  m_disableOnPaPb = Check("disable on PA and PB servers", "disableOnPaPb", params);
  m_others = new QLineEdit(params);
  m_others->setObjectName("others");
  m_others->setMaxLength(kGameOthersMax);
  grid->addWidget(m_full, 0, 0);
  grid->addWidget(m_windowed, 0, 1);
  grid->addWidget(m_widthLabel, 0, 2);
  grid->addWidget(m_width, 0, 3);
  grid->addWidget(m_priority, 0, 4);
  QCheckBox* boxes[9] = {m_noIpx, m_numericPing, m_console, m_noJoy, m_safe, m_zone, m_rconIP, m_rconPort, m_rconPass};
  for (int i = 0; i < 9; ++i) grid->addWidget(boxes[i], 1 + i / 3, i % 3);
  grid->addWidget(m_clientportOn, 4, 0);
  grid->addWidget(m_clientport, 4, 1);
  grid->addWidget(m_disableOnPaPb, 4, 2, 1, 2);
  grid->addWidget(new QLabel("Others:", params), 5, 0);
  grid->addWidget(m_others, 5, 1, 1, 4);
  layout->addWidget(params);

  connect(m_full, &QRadioButton::clicked, this, [this] { Rules(); });
  connect(m_windowed, &QRadioButton::clicked, this, [this] { Rules(); });
  connect(m_clientportOn, &QCheckBox::clicked, this, [this] { Rules(); });
  connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
    const bool row = !m_list->selectedItems().isEmpty();
    m_edit->setEnabled(row);
    m_delete->setEnabled(row);
  });
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { EditEntry(); });
  connect(add, &QPushButton::clicked, this, [this] { NewEntry(); });
  connect(m_edit, &QPushButton::clicked, this, [this] { EditEntry(); });
  connect(m_delete, &QPushButton::clicked, this, [this] { DeleteEntry(); });
  connect(detect, &QPushButton::clicked, this, [this] { StartAutodetect(); });
}

void CPDOptionsGames::Init() {
  m_edit->setEnabled(false);
  m_delete->setEnabled(false);
  m_logic.Init();
  const CGameOptionsLogic& l = m_logic;
  m_width->setCurrentIndex(l.widthIndex);
  (l.windowed ? m_windowed : m_full)->setChecked(true);
  m_priority->setCurrentIndex(l.priority);
  SetChecked(m_numericPing, l.numericPing);
  SetChecked(m_zone, l.zone);
  SetChecked(m_safe, l.safe);
  SetChecked(m_console, l.console);
  SetChecked(m_noJoy, l.noJoy);
  SetChecked(m_noIpx, l.noIpx);
  m_others->setText(ToQString(l.others));
  SetChecked(m_rconIP, l.rconIP);
  SetChecked(m_rconPort, l.rconPort);
  SetChecked(m_rconPass, l.rconPass);
  SetChecked(m_clientportOn, l.clientportOn);
  SetChecked(m_disableOnPaPb, l.disableOnPaPb);
  m_clientport->setText(ToQString(l.clientportText));
  FillList();
  Rules();
}

void CPDOptionsGames::Pull() {
  CGameOptionsLogic& l = m_logic;
  l.windowed = m_windowed->isChecked();
  l.widthIndex = m_width->currentIndex();
  l.priority = m_priority->currentIndex();
  l.numericPing = m_numericPing->isChecked();
  l.zone = m_zone->isChecked();
  l.safe = m_safe->isChecked();
  l.console = m_console->isChecked();
  l.noJoy = m_noJoy->isChecked();
  l.noIpx = m_noIpx->isChecked();
  l.others = FromQString(m_others->text());
  l.rconIP = m_rconIP->isChecked();
  l.rconPort = m_rconPort->isChecked();
  l.rconPass = m_rconPass->isChecked();
  l.clientportOn = m_clientportOn->isChecked();
  l.disableOnPaPb = m_disableOnPaPb->isChecked();
  l.clientportText = FromQString(m_clientport->text());
}

void CPDOptionsGames::Rules() {
  Pull();
  m_widthLabel->setEnabled(m_logic.WidthEnabled());
  m_width->setEnabled(m_logic.WidthEnabled());
  m_clientport->setEnabled(m_logic.ClientPortEnabled());
  m_disableOnPaPb->setEnabled(m_logic.ClientPortEnabled());
}

void CPDOptionsGames::FillList() {
  m_list->setUpdatesEnabled(false);
  m_list->clear();
  for (const LaunchRow& row : m_logic.Rows()) {
    auto* item = new QTreeWidgetItem(m_list);
    item->setText(0, ToQString(row.mod));
    item->setText(1, ToQString(row.description));
    item->setText(2, ToQString(row.path));
    item->setText(3, ToQString(row.dir));
  }
  m_list->setUpdatesEnabled(true);
  m_edit->setEnabled(false);
  m_delete->setEnabled(false);
}

std::string CPDOptionsGames::SelectedMod() const {
  const QList<QTreeWidgetItem*> items = m_list->selectedItems();
  return items.isEmpty() ? std::string() : FromQString(items.first()->text(0));
}

void CPDOptionsGames::NewEntry() {
  if (!m_logic.CanAddEntry()) return;
  CGamePathDlg dlg(this);
  dlg.SetUp(m_services.settings, m_services.prompt, 0);
  if (dlg.exec() != QDialog::Accepted) return;
  m_logic.AddEntry(dlg.modDir, dlg.programPath, dlg.workingDir);
  FillList();
}

void CPDOptionsGames::EditEntry() {
  const QList<QTreeWidgetItem*> items = m_list->selectedItems();
  if (items.isEmpty()) {
    NewEntry();  // a double click beside the rows
    return;
  }
  CGamePathDlg dlg(this);
  dlg.SetUp(m_services.settings, m_services.prompt, 1);
  dlg.modDir = FromQString(items.first()->text(0));
  dlg.programPath = FromQString(items.first()->text(2));
  dlg.workingDir = FromQString(items.first()->text(3));
  if (dlg.exec() != QDialog::Accepted) return;
  m_logic.ChangeEntry(FromQString(items.first()->text(0)), dlg.programPath, dlg.workingDir);
  FillList();
}

void CPDOptionsGames::DeleteEntry() {
  const std::string mod = SelectedMod();
  if (mod.empty()) return;
  m_logic.DeleteEntry(mod);
  FillList();
}

void CPDOptionsGames::StartAutodetect() {
  if (!m_services.prompt) return;
  std::string home = m_services.home;
  if (home.empty())
    if (const char* h = std::getenv("HOME")) home = h;
  RunGameAutodetect(*m_services.settings, *m_services.prompt, AutodetectFolders(home));
  FillList();
}

int CPDOptionsGames::Apply() {
  if (!Initialised()) return 1;
  Pull();
  return m_logic.Apply();
}

// --- Extended Options -----------------------------------------------------------

CPDOptionsExtended::CPDOptionsExtended(const OptionsServices& services, QWidget* parent)
    : COptionsPage(parent), m_logic(*services.settings) {
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < 6; ++i) {
    m_fields[i] = new QLineEdit(this);
    m_fields[i]->setObjectName(kExtendedFields[i].name);
    m_fields[i]->setMaximumWidth(90);
  }
  auto* timeouts = new QGroupBox("Timeouts", this);
  auto* t = new QGridLayout(timeouts);
  const char* labels[4] = {"Single server (ms):", "All servers (ms):", "List fetch (ms):", "Rcon command (ms):"};
  for (int i = 0; i < 4; ++i) {
    t->addWidget(new QLabel(labels[i], timeouts), i, 0);
    t->addWidget(m_fields[i], i, 1);
  }
  m_limit = Check("Limit amount of downloaded servers", "limitFetch", timeouts);
  t->addWidget(m_limit, 4, 0);
  t->addWidget(m_fields[5], 4, 1);
  layout->addWidget(timeouts);

  auto* master = new QGroupBox("WON Master Server", this);
  auto* m = new QGridLayout(master);
  m_choose = new QRadioButton("choose", master);
  m_choose->setObjectName("choose");
  m_masterChoice = new QComboBox(master);
  m_masterChoice->setObjectName("masterChoice");
  for (const std::string& host : CExtendedOptionsLogic::MasterChoices()) m_masterChoice->addItem(ToQString(host));
  m_manual = new QRadioButton("manual", master);
  m_manual->setObjectName("manual");
  m_ipLabel = new QLabel(" IP", master);
  m_portLabel = new QLabel("Port", master);
  m_address = new CAddressEdit("address", master);
  m->addWidget(m_choose, 0, 0);
  m->addWidget(m_masterChoice, 0, 1, 1, 3);
  m->addWidget(m_manual, 1, 0);
  m->addWidget(m_ipLabel, 1, 1);
  m->addWidget(m_address, 1, 2);
  m->addWidget(m_portLabel, 2, 1);
  m->addWidget(m_fields[4], 2, 2);
  layout->addWidget(master);

  m_onlyOne = Check("Allow only one instance of ORV", "onlyOneInstance", this);
  m_dontNotify = Check("Don't notify me when I try to open a second instance", "dontNotify", this);
  layout->addWidget(m_onlyOne);
  layout->addWidget(m_dontNotify);
  layout->addStretch(1);

  connect(m_manual, &QRadioButton::clicked, this, [this] { Rules(); });
  connect(m_choose, &QRadioButton::clicked, this, [this] { Rules(); });
  connect(m_limit, &QCheckBox::clicked, this, [this] { Rules(); });
  connect(m_onlyOne, &QCheckBox::clicked, this, [this] { Rules(); });
}

void CPDOptionsExtended::Init() {
  m_logic.Init();
  const CExtendedOptionsLogic& l = m_logic;
  for (int i = 0; i < 6; ++i) m_fields[i]->setText(ToQString(l.fields[i]));
  SetChecked(m_limit, l.limit);
  m_masterChoice->setCurrentIndex(l.masterSel >= 0 && l.masterSel < m_masterChoice->count() ? l.masterSel : -1);
  SetChecked(m_onlyOne, l.onlyOneInstance);
  (l.manual ? m_manual : m_choose)->setChecked(true);
  SetChecked(m_dontNotify, l.dontNotify);
  for (int i = 0; i < 4; ++i) m_address->SetField(i, ToQString(l.address[i]));
  Rules();
}

void CPDOptionsExtended::Pull() {
  CExtendedOptionsLogic& l = m_logic;
  for (int i = 0; i < 6; ++i) l.fields[i] = FromQString(m_fields[i]->text());
  l.limit = m_limit->isChecked();
  l.masterSel = m_masterChoice->currentIndex();
  l.onlyOneInstance = m_onlyOne->isChecked();
  l.dontNotify = m_dontNotify->isChecked();
  l.manual = m_manual->isChecked();
  for (int i = 0; i < 4; ++i) l.address[i] = FromQString(m_address->Field(i));
}

void CPDOptionsExtended::Rules() {
  Pull();
  for (QWidget* w : std::initializer_list<QWidget*>{m_ipLabel, m_portLabel, m_fields[4]})
    w->setEnabled(m_logic.AddressEnabled());
  m_address->setEnabled(m_logic.AddressEnabled());
  m_masterChoice->setEnabled(m_logic.ChoiceEnabled());
  m_fields[5]->setEnabled(m_logic.LimitCountEnabled());
  m_dontNotify->setEnabled(m_logic.DontNotifyEnabled());
}

int CPDOptionsExtended::Apply() {
  if (!Initialised()) return 1;
  Pull();
  return m_logic.Apply();
}
