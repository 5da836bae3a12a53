#pragma once
#include <QStringList>
#include <deque>
#include <vector>

#include "chess/ui/ChessDialogs.h"

// Dialogs that never block: messages are recorded, file names and colours
// come from queues (empty queue: the dialog was cancelled).
class ScriptedDialogs final : public ChessDialogs {
 public:
  QStringList messages;  // "caption: text"
  std::vector<MessageIcon> icons;  // one per message
  std::deque<QString> fileNames;
  std::deque<QColor> colours;
  bool printAccepted = true;
  int printDialogs = 0;
  int pageSetups = 0;

  void Message(QWidget*, const QString& text, const QString& caption, MessageIcon icon, bool) override {
    messages << caption + ": " + text;
    icons.push_back(icon);
  }
  QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return Next(); }
  QString OpenFileName(QWidget*, const QString&, const QString&) override { return Next(); }
  bool PrintDialog(QWidget*, QPrinter&) override {
    ++printDialogs;
    return printAccepted;
  }
  bool PageSetupDialog(QWidget*, QPrinter&) override {
    ++pageSetups;
    return true;
  }
  std::optional<QColor> ChooseColor(QWidget*, const QColor&) override {
    if (colours.empty()) return std::nullopt;
    QColor c = colours.front();
    colours.pop_front();
    return c;
  }

 private:
  QString Next() {
    if (fileNames.empty()) return {};
    QString f = fileNames.front();
    fileNames.pop_front();
    return f;
  }
};
