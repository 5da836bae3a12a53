#pragma once
#include <QWidget>
#include <array>
#include <memory>

#include "rcon/RconControls.h"
#include "rcon/RconLog.h"
#include "rcon/LogViews.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class CHistoryComboBox;
class CRconLogListPage;
class CRconSession;
class CRconSheet;
class SayTargetCombo;

// The "Log" page of the rcon sheet: a nested sheet with the five log lists
// and the IRC Bot page, and a command line with its say-target prefix. The
// stream itself, the store and the parser are the session's (CRconLog).
class CRconLogPage final : public QWidget, public RconLogView {
 public:
  enum Tab { All, Kills, Messages, Vars, Admin, IrcBot, TabCount };
  CRconLogPage(CRconSession& session, QWidget* parent = nullptr);
  ~CRconLogPage() override;

  CRconLogListPage* ListPage(LogListKind list) const { return m_pages[static_cast<size_t>(list)]; }
  QTabWidget* LogSheet() const { return m_sheet; }
  // Puts the IRC Bot page in place of its empty tab.
  void SetBotPage(QWidget* page);
  QComboBox* SayTargetBox() const { return m_prefix; }
  CHistoryComboBox* CommandCombo() const { return m_command; }
  QPushButton* SendButton() const { return m_send; }
  QPushButton* ClearButton() const { return m_clear; }
  QCheckBox* LockBox() const { return m_lock; }
  // The saved log's status line: hidden while there is nothing to say.
  QLabel* SaveStatus() const { return m_saveStatus; }

  void ApplyControls(const RconControlStates& states);
  void OnSend();
  void OnClear();
  void OnLock();

  // RconLogView
  void InsertEvent(LogEvent& event) override;
  void RefillLists() override;
  void RemoveEventRows(const LogEvent& event, uint32_t lists) override;
  void RemoveAllRows() override;
  void ShowSaveStatus(const std::string& text) override;

 private:
  CRconSession& m_session;
  QTabWidget* m_sheet = nullptr;
  std::array<CRconLogListPage*, kLogListCount> m_pages{};
  QComboBox* m_prefix = nullptr;
  CHistoryComboBox* m_command = nullptr;
  QPushButton* m_send = nullptr;
  QPushButton* m_clear = nullptr;
  QCheckBox* m_lock = nullptr;
  QLabel* m_saveStatus = nullptr;
  std::unique_ptr<SayTargetCombo> m_sayTargets;
  std::unique_ptr<GuardSoundPlayer> m_sounds;
};

// Puts the Log page into the sheet and lets it follow the General page's
// control states.
CRconLogPage* InstallRconLogPage(CRconSheet& sheet, CRconSession& session);
