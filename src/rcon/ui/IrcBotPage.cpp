#include "rcon/ui/IrcBotPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/Prompt.h"
#include "platform/ui/TextCodec.h"

namespace {

struct OptionDef {
  uint32_t bit;
  const char* text;
  const char* name;
};

// In the order of the dialog; the stop-when-joining box is hidden and keeps
// its stored value.
constexpr OptionDef kOptionBoxes[] = {
    {IrcFilter::kShowChat, "Show c&hat", "ircShowChat"},
    {IrcFilter::kShowTeamChat, "Show &team chat", "ircShowTeamChat"},
    {IrcFilter::kShowConnecting, "Show c&onnecting", "ircShowConnecting"},
    {IrcFilter::kShowEnteredGame, "Show &entered game", "ircShowEnteredGame"},
    {IrcFilter::kShowFrags, "Show &frags behind name", "ircShowFrags"},
    {IrcFilter::kShowDeaths, "Show &deaths behind name", "ircShowDeaths"},
    {IrcFilter::kShowRatio, "Show frags &per deaths behind name", "ircShowRatio"},
    {IrcFilter::kAlignNames, "&Align names", "ircAlignNames"},
    {IrcFilter::kDontUseLogfiles, "Dont use &logfiles", "ircDontUseLogfiles"},
    {IrcFilter::kStopOnJoin, "Stop IRC Bot when &joining a game", "ircStopOnJoin"},
};

}  // namespace

CIrcBotPage::CIrcBotPage(CIrcBot& bot, DesktopMessaging& desktop, Prompt& prompt,
                         std::function<std::pair<std::string, std::string>()> skinFolders, QWidget* parent)
    : QWidget(parent), m_bot(bot), m_desktop(desktop), m_prompt(prompt), m_skinFolders(std::move(skinFolders)) {
  setObjectName("ircBotPage");
  // The log sheet can be short: the page scrolls instead of squeezing its boxes.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll);
  auto* content = new QWidget(scroll);
  scroll->setWidget(content);
  auto* layout = new QVBoxLayout(content);
  auto* rows = new QGridLayout;
  m_channelLabel = new QLabel("&Channel:", content);
  m_channels = new QComboBox(content);
  m_channels->setObjectName("ircChannels");
  m_channelLabel->setBuddy(m_channels);
  m_refresh = new QPushButton("&Refresh", content);
  m_refresh->setObjectName("ircRefresh");
  m_start = new QPushButton("&Start Bot", content);
  m_start->setObjectName("ircStart");
  m_start->setDefault(true);
  m_skinLabel = new QLabel("S&kin:", content);
  m_skins = new QComboBox(content);
  m_skins->setObjectName("ircSkins");
  m_skinLabel->setBuddy(m_skins);
  rows->addWidget(m_channelLabel, 0, 0);
  rows->addWidget(m_channels, 0, 1);
  rows->addWidget(m_refresh, 0, 2);
  rows->addWidget(m_start, 0, 3);
  rows->addWidget(m_skinLabel, 1, 0);
  rows->addWidget(m_skins, 1, 1);
  rows->setColumnStretch(1, 1);
  layout->addLayout(rows);

  auto* group = new QGroupBox("Filters / Display options", content);
  auto* grid = new QGridLayout(group);
  int i = 0;
  for (const OptionDef& o : kOptionBoxes) {
    auto* box = new QCheckBox(o.text, group);
    box->setObjectName(o.name);
    m_options.emplace_back(o.bit, box);
    if (o.bit == IrcFilter::kStopOnJoin) {
      box->hide();
      box->setEnabled(false);
      continue;
    }
    grid->addWidget(box, i / 4, i % 4);
    ++i;
    connect(box, &QCheckBox::clicked, this, [this, bit = o.bit] {
      OnOptionChanged();
      if (bit == IrcFilter::kDontUseLogfiles) UpdateControls();
    });
  }
  const int row = (i + 3) / 4;
  m_delayLabel = new QLabel("Delay when sending logfiles\n(prevent anti spam):", group);
  m_delay = new QComboBox(group);
  m_delay->setObjectName("ircDelay");
  for (const char* item : kIrcDelayItems) m_delay->addItem(item);
  m_nameLengthLabel = new QLabel("Max player name length", group);
  m_nameLength = new QComboBox(group);
  m_nameLength->setObjectName("ircNameLength");
  for (const char* item : kIrcNameLengthItems) m_nameLength->addItem(item);
  grid->addWidget(m_delayLabel, row, 0);
  grid->addWidget(m_delay, row, 1);
  grid->addWidget(m_nameLengthLabel, row, 2);
  grid->addWidget(m_nameLength, row, 3);
  layout->addWidget(group);
  layout->addStretch(1);

  // Set-up: the stored values, written back at once.
  m_bot.LoadSettings();
  for (auto& [bit, box] : m_options) box->setChecked(m_bot.Option(bit));
  m_delay->setCurrentIndex(m_bot.DelayIndex());
  m_nameLength->setCurrentIndex(m_bot.NameLengthIndex());
  // A settings file that cannot be written was reported when it was read:
  // the set-up's own write-back stays quiet.
  m_bot.SetNameLengthIndex(m_nameLength->currentIndex());
  m_bot.SetDelayIndex(m_delay->currentIndex());

  connect(m_delay, &QComboBox::currentIndexChanged, this, [this] { OnDelayChanged(); });
  connect(m_nameLength, &QComboBox::currentIndexChanged, this, [this] { OnNameLengthChanged(); });
  connect(m_refresh, &QPushButton::clicked, this, [this] { RefreshSkinsAndChannels(); });
  connect(m_start, &QPushButton::clicked, this, [this] { OnStartStop(); });
  // The bot stopped on its own (its channel went away): lists and controls follow.
  m_bot.onStoppedByItself = [this] { RefreshSkinsAndChannels(); };
  RefreshSkinsAndChannels();
}

CIrcBotPage::~CIrcBotPage() { m_bot.onStoppedByItself = nullptr; }

QCheckBox* CIrcBotPage::OptionBox(uint32_t bit) const {
  for (const auto& [b, box] : m_options)
    if (b == bit) return box;
  return nullptr;
}

void CIrcBotPage::showEvent(QShowEvent* event) {
  if (!m_bot.Running()) RefreshSkinsAndChannels();
  UpdateControls();
  QWidget::showEvent(event);
}

void CIrcBotPage::RefreshSkinsAndChannels() {
  m_bot.ClearFormats();
  const QString remembered = m_skins->currentText();
  {
    QSignalBlocker block(m_skins);
    m_skins->clear();
    const auto [install, shipped] = m_skinFolders ? m_skinFolders() : std::pair<std::string, std::string>();
    m_skinPaths = ListBotSkins(install, shipped);
    for (const auto& [name, path] : m_skinPaths) m_skins->addItem(ToQString(name));  // sorted by the map
    int select = -1;
    if (!remembered.isEmpty()) {
      for (int i = 0; i < m_skins->count() && select < 0; ++i)
        if (m_skins->itemText(i).startsWith(remembered)) select = i;
    } else {
      select = m_skins->count() - 1;
    }
    m_skins->setCurrentIndex(select);
  }
  const int current = m_channels->currentIndex();
  const WindowId remembered_window =
      current >= 0 && current < static_cast<int>(m_channelItems.size()) ? m_channelItems[current].window : 0;
  {
    QSignalBlocker block(m_channels);
    m_channels->clear();
    m_channelItems = ListIrcChannels(m_desktop);
    for (const IrcChannelItem& item : m_channelItems) m_channels->addItem(ToQString(item.text));
    m_channels->setCurrentIndex(ChannelIndexToSelect(m_channelItems, remembered_window));
  }
  UpdateControls();
}

bool CIrcBotPage::Ready() const {
  const int channel = m_channels->currentIndex();
  return m_skins->currentIndex() >= 0 && channel >= 0 && channel < static_cast<int>(m_channelItems.size()) &&
         m_channelItems[channel].window != 0;
}

void CIrcBotPage::UpdateControls() {
  const IrcBotControlStates s =
      ComputeIrcBotControls(m_bot.Running(), Ready(), m_bot.Option(IrcFilter::kDontUseLogfiles));
  for (QWidget* w : {static_cast<QWidget*>(m_skins), static_cast<QWidget*>(m_channels),
                     static_cast<QWidget*>(m_refresh), static_cast<QWidget*>(m_skinLabel),
                     static_cast<QWidget*>(m_channelLabel)})
    w->setEnabled(s.listsEnabled);
  for (auto& [bit, box] : m_options) {
    if (bit == IrcFilter::kStopOnJoin) continue;
    box->setEnabled(bit == IrcFilter::kDontUseLogfiles ? s.dontUseEnabled : s.optionsEnabled);
  }
  m_nameLength->setEnabled(s.optionsEnabled);
  m_nameLengthLabel->setEnabled(s.optionsEnabled);
  m_delay->setEnabled(s.delayEnabled);
  m_delayLabel->setEnabled(s.delayEnabled);
  m_start->setText(s.buttonText);
  if (s.setButtonEnabled) m_start->setEnabled(s.buttonEnabled);
}

void CIrcBotPage::OnStartStop() {
  if (m_bot.Running()) {
    m_bot.Stop();
    UpdateControls();
    return;
  }
  std::string skinPath;
  if (auto it = m_skinPaths.find(FromQString(m_skins->currentText())); m_skins->currentIndex() >= 0 && it != m_skinPaths.end())
    skinPath = it->second;
  const int channel = m_channels->currentIndex();
  WindowId window = 0;
  IrcDeliveryMode mode = kIrcModeNone;
  if (channel >= 0 && channel < static_cast<int>(m_channelItems.size())) {
    window = m_channelItems[channel].window;
    mode = m_channelItems[channel].mode;
  }
  m_bot.Start(skinPath, window, mode);
  UpdateControls();
}

void CIrcBotPage::OnOptionChanged() {
  uint32_t bits = m_bot.FilterBits();
  for (auto& [bit, box] : m_options) {
    if (bit == IrcFilter::kStopOnJoin) continue;  // hidden: keeps its stored value
    bits = box->isChecked() ? (bits | bit) : (bits & ~bit);
  }
  Report(m_bot.SetFilterBits(bits));
}

void CIrcBotPage::OnDelayChanged() { Report(m_bot.SetDelayIndex(m_delay->currentIndex())); }

void CIrcBotPage::OnNameLengthChanged() { Report(m_bot.SetNameLengthIndex(m_nameLength->currentIndex())); }

void CIrcBotPage::Report(const SaveResult& result) {
  if (!result.ok)
    m_prompt.Message("The IRC bot's settings could not be saved.\n\n" + result.error, "ORV IRC Bot",
                     PromptIcon::Error);
}
