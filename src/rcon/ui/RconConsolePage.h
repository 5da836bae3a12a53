#pragma once
#include <QWidget>

#include "rcon/RconControls.h"

class QComboBox;
class QPushButton;
class CRconConsoleOutput;
class CHistoryComboBox;
class CRconSession;

// The "Console" page: a command line with history and a say-target prefix,
// and the output that echoes every command sent and every reply.
class CRconConsolePage final : public QWidget {
 public:
  CRconConsolePage(CRconSession& session, QWidget* parent = nullptr);

  void OnSend();
  void OnClear();
  void ApplyControls(const RconControlStates& states);

  CRconConsoleOutput* Output() const { return m_output; }
  CHistoryComboBox* CommandCombo() const { return m_command; }
  QComboBox* PrefixCombo() const { return m_prefix; }
  QPushButton* SendButton() const { return m_send; }

 private:
  CRconSession& m_session;
  QComboBox* m_prefix = nullptr;
  QPushButton* m_send = nullptr;
  QPushButton* m_clear = nullptr;
  CHistoryComboBox* m_command = nullptr;
  CRconConsoleOutput* m_output = nullptr;
};
