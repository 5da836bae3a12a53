#pragma once
// What every page of the options window shares: reading the settings the
// first time it is made active, applying on OK, and the services the window
// hands its pages.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "session/IngameOptionsLogic.h"
#include "session/MessengerOptionsLogic.h"
#include "session/OptionsClientExit.h"

class CSettingsRecord;
class FileChooser;
class Prompt;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class CTemplateEdit;
class UrlOpener;
struct GuardRule;

class COptionsPage : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  // Reads the settings into the controls, once: the first time the page is
  // made active. A page never made active stores nothing on OK.
  void Activate();
  bool Initialised() const { return m_initialised; }
  // 1 when stored (or never shown), 0 when a value is refused; the window
  // then shows `ErrorText()` and focuses `ErrorField()`.
  virtual int Apply() = 0;
  virtual std::string ErrorText() const { return {}; }
  virtual std::string ErrorField() const { return {}; }

 protected:
  virtual void Init() = 0;

 private:
  bool m_initialised = false;
};

class COptionsDlg;

// Everything the options window's pages reach outside the settings record.
struct OptionsServices {
  CSettingsRecord* settings = nullptr;
  Prompt* prompt = nullptr;
  FileChooser* files = nullptr;
  UrlOpener* urls = nullptr;
  // The player database's groups with a name (the in-game page's list).
  std::vector<IngameGroupItem> groups;
  // The rcon log page exists / its log stream runs (the "Save logs" rule).
  std::function<bool()> logPageExists;
  std::function<bool()> logRunning;
  // The Server Guard editor over a rule list; true on OK. Unset: the button
  // is disabled.
  std::function<bool(QWidget* parent, GuardRule*& rules)> editGuardRules;
  // Commands to a running mIRC; unset: none is reached.
  MircDelivery deliverToMirc;
  // The messenger status test with its initial server type; unset: the Test
  // button only applies the page.
  std::function<void(QWidget* parent, int serverType)> messengerTest;
  // The IRC page's status test for a server kind (0 public, 1 password
  // protected, 2 public password protected); unset: the Test button only
  // applies the pages.
  std::function<void(QWidget* parent, int serverKind)> ircTest;
  // The home folder the autodetection looks in; empty: $HOME.
  std::string home;
};

// Small helpers the pages build their controls with.
namespace optui {
QCheckBox* Check(const char* text, const char* name, QWidget* parent);
QComboBox* List(const char* const* items, int count, const char* name, QWidget* parent);
// A link label when `address` is set, else the text as a plain label.
QLabel* Link(const char* text, const std::string& address, const char* name, const OptionsServices& services,
             QWidget* parent);
void SetChecked(QCheckBox* box, bool on);
// A text with placeholders and its "..." button (the caller connects it to
// the text's placeholder menu).
CTemplateEdit* TemplateEdit(const char* name, bool multiLine, QWidget* parent);
QPushButton* PlaceholderButton(const char* name, QWidget* parent);
// The "Minimize ..." and "Quit ... on connecting" boxes: a click reads the
// page (`pull`), keeps at most one on and shows the page again (`push`).
void ConnectClientExit(QWidget* page, QCheckBox* minimize, QCheckBox* quit, ClientExitChoice& choice,
                       std::function<void()> pull, std::function<void()> push);
}  // namespace optui
