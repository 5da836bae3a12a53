#pragma once
#include <QDialog>
#include <string>

#include "core/ServerHold.h"
#include "session/GameStartup.h"

class CHistoryComboBox;
class CSettingsRecord;
class FileChooser;
class Prompt;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Game startup": shown before a game starts (when the user wants it) for the
// player name in the game's config, the password's publication, invisible
// mode, the IRC away options and the WinAmp action of this join.
class CGameStartupDlg : public QDialog {
  Q_OBJECT
 public:
  // `server` is held (not gone) when the dialog is made; it may go while the
  // dialog is open, and OK then stores only the settings.
  CGameStartupDlg(QWidget* parent, CSettingsRecord& settings, const ServerHold& server, const std::string& configFile,
                  Prompt& prompt, FileChooser* files = nullptr);

  // The config file as the dialog ends (the launch compares it).
  std::string ConfigFile() const;
  bool Confirmed() const { return m_confirmed; }
  GameStartupChoices ReadChoices() const;

  // Runs the dialog (exec); the config file it ends with, nothing on Cancel.
  static std::optional<std::string> Run(QWidget* parent, CSettingsRecord& settings, const ServerHold& server,
                                        const std::string& configFile, Prompt& prompt, FileChooser* files);

 public slots:
  void accept() override;

 private:
  void ApplyEditRule();
  void ApplyIrcRule();
  void Browse();

  CSettingsRecord& m_settings;
  ServerHold m_server;
  Prompt& m_prompt;
  FileChooser* m_files;
  bool m_confirmed = false;

  QCheckBox* m_editConfig;
  QLabel* m_configLabel;
  QLineEdit* m_configFile;
  QPushButton* m_browse;
  QLabel* m_nameLabel;
  CHistoryComboBox* m_name;
  QCheckBox* m_publicPassword;
  QCheckBox* m_invisible;
  QCheckBox* m_ircAway;
  QCheckBox* m_whitelist;
  QLabel* m_channelsExample;
  QLineEdit* m_channels;
  QComboBox* m_winAmp;
  QLabel* m_winAmpNote;
  QCheckBox* m_dontShow;
};
