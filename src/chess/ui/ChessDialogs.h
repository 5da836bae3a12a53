#pragma once
#include <QColor>
#include <QString>
#include <optional>

class QPrinter;
class QWidget;

// The icon of a message box: errors show the critical one, the engine's
// refused move (with OK and Cancel) the warning.
enum class MessageIcon { Information, Warning, Critical };

// Every modal dialog of the chess windows goes through this interface, so the
// windows can be driven by tests without a dialog ever blocking.
class ChessDialogs {
 public:
  virtual ~ChessDialogs() = default;
  virtual void Message(QWidget* parent, const QString& text, const QString& caption,
                       MessageIcon icon = MessageIcon::Information, bool okCancel = false) = 0;
  // Empty when cancelled.
  virtual QString SaveFileName(QWidget* parent, const QString& title, const QString& filter,
                               const QString& defaultSuffix) = 0;
  virtual QString OpenFileName(QWidget* parent, const QString& title, const QString& filter) = 0;
  virtual bool PrintDialog(QWidget* parent, QPrinter& printer) = 0;
  virtual bool PageSetupDialog(QWidget* parent, QPrinter& printer) = 0;
  virtual std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) = 0;
};

// The real dialogs.
class QtChessDialogs final : public ChessDialogs {
 public:
  void Message(QWidget* parent, const QString& text, const QString& caption, MessageIcon icon,
               bool okCancel) override;
  QString SaveFileName(QWidget* parent, const QString& title, const QString& filter,
                       const QString& defaultSuffix) override;
  QString OpenFileName(QWidget* parent, const QString& title, const QString& filter) override;
  bool PrintDialog(QWidget* parent, QPrinter& printer) override;
  bool PageSetupDialog(QWidget* parent, QPrinter& printer) override;
  std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override;
};
