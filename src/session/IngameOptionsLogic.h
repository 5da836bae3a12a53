#pragma once
// The "InGame control", "InGame control 2" and "Rcon" pages without their
// controls.
#include <string>
#include <utility>
#include <vector>

#include "session/OptionsWindowLogic.h"

class CSettingsRecord;
struct GuardRule;

// --- InGame control ----------------------------------------------------------

inline constexpr const char* kViewTimes[7] = {"4 sec.", "6 sec", "8 sec", "10 sec", "12 sec", "14 sec", "16 sec"};

struct IngameGroupItem {
  std::string name;
  int group = 0;  // the player database's group number
};

// The group list: every group with a name, in group order.
template <class Groups>
std::vector<IngameGroupItem> IngameGroupItems(const Groups& groups) {
  std::vector<IngameGroupItem> items;
  int g = 0;
  for (const auto& group : groups) {
    if (!group.name.empty()) items.push_back({group.name, g});
    ++g;
  }
  return items;
}

class CIngameOptionsLogic {
 public:
  CIngameOptionsLogic(CSettingsRecord& settings, std::vector<IngameGroupItem> groups)
      : m_settings(settings), groupItems(std::move(groups)) {}

  void Init();
  bool Shown() const { return m_shown; }
  int Apply();  // always 1

  // The list item of a group number, -1 when none shows it.
  int ItemOfGroup(int group) const;

  bool enabled = false;
  int key = 11;       // 0 = F1 .. 11 = F12; -1: none
  int viewTime = 3;   // -1: none
  int groupItem = -1;  // index into groupItems; -1: none
  bool keepCommandMenu = false, keepKeyboardMenu = false;

 private:
  CSettingsRecord& m_settings;
  bool m_shown = false;

 public:
  std::vector<IngameGroupItem> groupItems;
};

class CIngame2OptionsLogic {
 public:
  explicit CIngame2OptionsLogic(CSettingsRecord& settings) : m_settings(settings) {}
  void Init();
  bool Shown() const { return m_shown; }
  int Apply();  // always 1

  std::string email, password, sayCommand;

 private:
  CSettingsRecord& m_settings;
  bool m_shown = false;
};

// --- Rcon ----------------------------------------------------------------------

class CRconOptionsLogic {
 public:
  explicit CRconOptionsLogic(CSettingsRecord& settings) : m_settings(settings) {}

  void Init();
  bool Shown() const { return m_shown; }
  // 0 with `error` set when the line limit is out of range while its box is checked.
  int Apply();

  bool LimitEditEnabled() const { return limitOn; }
  // "Save logs to file:" while the log page exists and no log stream runs;
  // the file edit and "Browse" when it is also checked.
  bool SaveLogsEnabled(bool logPageExists, bool logRunning) const { return logPageExists && !logRunning; }
  bool SaveLogsFileEnabled(bool logPageExists, bool logRunning) const {
    return SaveLogsEnabled(logPageExists, logRunning) && saveLogs;
  }
  static constexpr const char* kLogFileFilter =
      "Server log files (*.log)|*.log|Text files (*.txt)|*.txt|All files (*.*)|*||";

  // The Server Guard editor: the rules parsed from "rcon_messagesGuard" go
  // to `edit`; when it returns true (OK) they are stored at once. The list is
  // freed either way. True when they were stored.
  template <class Edit>
  bool EditGuardRules(Edit&& edit) {
    GuardRule* rules = ParseRules();
    const bool ok = edit(rules);
    if (ok) StoreRules(rules);
    FreeRules(rules);
    return ok;
  }

  bool autodetectAcmds = false, restoreLogState = false, stopLogsOnConnect = false;
  bool autoSort = false, checkSource = false;
  bool limitOn = false;
  std::string limitText;
  bool saveLogs = false;
  std::string saveLogsFile;
  OptionsPageError error;

 private:
  GuardRule* ParseRules() const;
  void StoreRules(const GuardRule* rules);
  static void FreeRules(GuardRule* rules);

  CSettingsRecord& m_settings;
  bool m_shown = false;
};
