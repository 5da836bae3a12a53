#pragma once
// The "Instant Messenger" and "mIRC/gIRC scripts" pages without their
// controls, and the choice of the status test's server type.
#include <functional>
#include <string>
#include <vector>

#include "session/OptionsClientExit.h"

class CSettingsRecord;

// --- Instant Messenger -------------------------------------------------------

inline constexpr const char* kIcqStates[7] = {"Online", "Free for Chat", "Away", "N/A", "Occupied", "DND", "Invisible"};
inline constexpr const char* kMsnStates[7] = {"Online",       "Busy",         "Be right back", "Away",
                                              "On the phone", "Out to lunch", "Invisible"};
inline constexpr const char* kYahooStates[11] = {
    "Available",         "Be Right Back", "Busy",        "Not At Home",  "Not At My Desk", "Not In The Office",
    "On The Phone",      "On Vacation",   "Out To Lunch", "Stepped Out", "Invisible"};

// "ICQ_Enable" bits.
enum MessengerBit : int { kImIcq = 1, kImMsn = 2, kImTrillian = 4, kImAim = 8, kImYahoo = 16, kImMiranda = 32 };

struct MessengerEnabled {
  bool others = false;  // minimise, the six messenger boxes, the state label, "Change message"
  bool status = false, returnBox = false, status2 = false;
  bool yahooState = false, yahooBackBox = false, yahooBack = false;
  bool msnStatus = false;
  bool messageGroup = false;
};

class CMessengerOptionsLogic : public ClientExitChoice {
 public:
  explicit CMessengerOptionsLogic(CSettingsRecord& settings) : m_settings(settings) {}

  void Init();
  bool Shown() const { return m_shown; }
  int Apply();

  MessengerEnabled Rules() const;
  // Kind 1 public, 2 password protected, 3 public password protected: the
  // edit's text goes to the kind shown so far, the new kind's text is shown.
  void SwitchMessageKind(int kind);
  // What "Set to Default" of the edit restores for the kind shown.
  std::string DefaultMessage() const;
  // The status test's initial server type for the kind shown.
  int TestServerType() const { return kind - 1; }

  // What the controls show, with minimize and quit of ClientExitChoice.
  int enableBits = 0;  // MessengerBit
  int status = 2;
  bool changeOnReturn = false;
  int status2 = 0;
  int msnStatus = 0;  // -1: none selected
  int yahooState = 0;
  bool yahooBackOn = false;
  int yahooBack = 0;
  bool setMessage = false;
  int kind = 1;
  std::string messages[3];  // line breaks as CR LF
  std::string editText;     // the edit's text (CR LF)

 private:
  CSettingsRecord& m_settings;
  bool m_shown = false;
};

// --- mIRC/gIRC scripts ----------------------------------------------------------

inline constexpr const char* kTriggerNames[2] = {"! $+ $me", "? $+ $me"};

// The mIRC command of a script action: 1 load the link tracker, 2 load the
// trigger script, 3 and 4 unload them; 0 none.
std::string MircScriptCommand(int action, const std::string& installFolder);

// Hands a command ("" for none) to every mIRC and returns the status mask:
// bit 0 no mIRC reached, bit 1 link tracker loaded, bit 2 trigger loaded.
using MircDelivery = std::function<int(const std::string& command)>;

struct ScriptPageEnabled {
  bool linkButton = false, triggerButton = false;
  bool hintsShown = false;  // the hints and "Refresh mIRC status"
  bool triggerControls = false;  // trigger text, response, "..." and "Change my nick to"
  bool nickEdit = false;
  std::string linkButtonText, triggerButtonText;
};

class CScriptOptionsLogic {
 public:
  CScriptOptionsLogic(CSettingsRecord& settings, MircDelivery deliver)
      : m_settings(settings), m_deliver(std::move(deliver)) {}

  void Init();
  bool Shown() const { return m_shown; }
  // Always 1; writes the IRC_Skript_* keys of orv.ini at once when shown.
  int Apply();

  // Sends the action's command and takes the status mask.
  void UpdateScriptStatus(int action);
  // The action the link tracker's or the trigger's button runs now.
  int LinkButtonAction() const { return (m_mask & 2) ? 3 : 1; }
  int TriggerButtonAction() const { return (m_mask & 4) ? 4 : 2; }
  int Mask() const { return m_mask; }
  ScriptPageEnabled Rules() const;
  static std::string LogTypeCaption(int state);
  // The response's default with real line breaks.
  std::string DefaultResponse() const;

  std::vector<std::string> triggerItems;
  std::string triggerText;
  int triggerIndex = 0;
  int logType = 2;
  std::string response;  // line breaks as LF
  bool changeNick = false;
  std::string nick;

 private:
  CSettingsRecord& m_settings;
  MircDelivery m_deliver;
  int m_mask = 1;
  bool m_shown = false;
};

// --- The status test's server type --------------------------------------------

// 0 public dummy, 1 password protected dummy, 2 public password protected
// dummy, 3 the current server.
struct TestServerTypeChoice {
  // The radio button checked when the dialog opens (0..2; 3 never).
  static int InitialButton(int type) { return type == 0 ? 0 : type == 1 ? 1 : 2; }
  static bool CurrentEnabled(const std::string& description) { return !description.empty(); }
  static std::string CurrentCaption(const std::string& description) {
    return description.empty() ? "&Current server" : "Current Server (" + description + ")";
  }
};

// Line breaks: CR LF as stored, LF as a Qt edit holds them.
std::string ToEditLineBreaks(const std::string& text);
std::string FromEditLineBreaks(const std::string& text);
