#pragma once
#include <string>

#include "controls/ConsoleEdit.h"
#include "rcon/RconSocket.h"

// The console page's output pane as the socket's echo target.
class CRconConsoleOutput final : public CConsoleEdit, public RconEchoTarget {
 public:
  explicit CRconConsoleOutput(QWidget* parent = nullptr) : CConsoleEdit(parent) {}
  void AppendText(const std::string& text) override { CConsoleEdit::AppendText(text); }
};
