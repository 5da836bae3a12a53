#pragma once
// The "IRC" page of the options window without its controls: the texts and
// switches of the three server kinds, the channel lists and the page's
// share of "IRC_flags".
#include <string>
#include <string_view>

#include "session/OptionsClientExit.h"

class CSettingsRecord;

// Which controls of the page are enabled.
struct IrcPageEnabled {
  bool kinds = false;      // the kind group, its radio buttons and the three text boxes
  bool away = false;       // away edit and its "..." button
  bool before = false;     // before-connecting edit and its "..." button
  bool after = false;      // after-disconnecting edit and its "..." button
  bool whitelist = false;  // whitelist edit and its label
  bool blacklist = false;  // blacklist edit and its two labels
};

// What "Set to Default" restores in the three edits for a server kind.
struct IrcDefaultTexts {
  std::string away, before, after;
};

class CIrcOptionsLogic : public ClientExitChoice {
 public:
  explicit CIrcOptionsLogic(CSettingsRecord& settings) : m_settings(settings) {}

  // Reads the record and shows kind 0.
  void Init();
  bool Shown() const { return m_shown; }
  // 1 at once when never shown; else stores the texts, the page's bits of
  // "IRC_flags" (the others stay) and the channel lists; returns 1.
  int Apply();

  int Kind() const { return m_kind; }
  // The shown texts (trimmed) and boxes go to the kind shown so far; then the
  // new kind's are shown (0 public, 1 password protected, 2 public password
  // protected).
  void SwitchKind(int kind);
  IrcDefaultTexts Defaults() const { return DefaultTexts(m_kind); }
  static IrcDefaultTexts DefaultTexts(int kind);

  IrcPageEnabled Rules() const;
  // Trimmed, without blanks, and ending with a comma when not empty.
  static std::string NormaliseChannelList(std::string_view list);

  // What the controls show (with minimize and quit of ClientExitChoice);
  // texts with line breaks as the record keeps them.
  bool support = true;
  bool awayOn = false, beforeOn = false, afterOn = false;
  std::string away, before, after;
  bool whitelistOn = false;
  std::string whitelist, blacklist;

  // The working copies of every kind (the shown kind's are in the fields
  // above until the next switch or Apply).
  int flags = 0;
  std::string awayTexts[3], beforeTexts[3], afterTexts[3];

 private:
  void StoreShown();
  void LoadShown();

  CSettingsRecord& m_settings;
  int m_kind = 0;
  bool m_shown = false;
};
