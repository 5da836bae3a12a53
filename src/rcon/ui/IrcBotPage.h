#pragma once
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "rcon/IrcBot.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class Prompt;

// The log sheet's "IRC Bot" page: the channel and skin choice, start and
// stop, and the bot's options (stored as they change).
class CIrcBotPage final : public QWidget {
 public:
  // `skinFolders` gives the install folder and the shipped resources folder.
  CIrcBotPage(CIrcBot& bot, DesktopMessaging& desktop, Prompt& prompt,
              std::function<std::pair<std::string, std::string>()> skinFolders, QWidget* parent = nullptr);
  ~CIrcBotPage() override;

  // Empties the formats; refills the skins (keeping the chosen one) and the channels.
  void RefreshSkinsAndChannels();
  void UpdateControls();
  void OnStartStop();

  QComboBox* Channels() const { return m_channels; }
  QComboBox* Skins() const { return m_skins; }
  QPushButton* StartButton() const { return m_start; }
  QCheckBox* OptionBox(uint32_t bit) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnOptionChanged();
  void OnDelayChanged();
  void OnNameLengthChanged();
  void Report(const SaveResult& result);
  bool Ready() const;

  CIrcBot& m_bot;
  DesktopMessaging& m_desktop;
  Prompt& m_prompt;
  std::function<std::pair<std::string, std::string>()> m_skinFolders;
  std::vector<IrcChannelItem> m_channelItems;
  std::map<std::string, std::string> m_skinPaths;
  QComboBox* m_channels = nullptr;
  QComboBox* m_skins = nullptr;
  QComboBox* m_delay = nullptr;
  QComboBox* m_nameLength = nullptr;
  QPushButton* m_start = nullptr;
  QPushButton* m_refresh = nullptr;
  QLabel* m_channelLabel = nullptr;
  QLabel* m_skinLabel = nullptr;
  QLabel* m_delayLabel = nullptr;
  QLabel* m_nameLengthLabel = nullptr;
  std::vector<std::pair<uint32_t, QCheckBox*>> m_options;
};
