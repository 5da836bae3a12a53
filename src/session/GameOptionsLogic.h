#pragma once
// The "Game Options" and "Extended Options" pages without their controls.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "session/OptionsWindowLogic.h"

class CSettingsRecord;
class Prompt;

// --- Game Options -------------------------------------------------------------

inline constexpr const char* kGameWidths[8] = {"320", "400", "512", "640", "800", "1024", "1152", "1280"};
inline constexpr const char* kGamePriorities[5] = {"Game priority...", "idle", "normal", "high", "realtime"};
inline constexpr int kGameOthersMax = 120;

struct LaunchRow {
  std::string mod, description, path, dir;
};

class CGameOptionsLogic {
 public:
  explicit CGameOptionsLogic(CSettingsRecord& settings) : m_settings(settings) {}

  void Init();
  bool Shown() const { return m_shown; }
  // 0 with `error` set when the client port is out of range.
  int Apply();

  // Rows of the launch-entry list: entries of known mods, the mod table's
  // last first; entries of unknown mods stay in the record unlisted.
  std::vector<LaunchRow> Rows() const;
  // "New...": false when all launch entries are used.
  bool CanAddEntry() const;
  bool AddEntry(const std::string& mod, const std::string& path, const std::string& dir);
  void ChangeEntry(const std::string& mod, const std::string& path, const std::string& dir);
  // "Delete": later entries move up one place.
  void DeleteEntry(const std::string& mod);

  bool WidthEnabled() const { return windowed; }
  bool ClientPortEnabled() const { return clientportOn; }

  bool windowed = false;
  int widthIndex = -1;  // into kGameWidths
  int priority = 0;
  bool numericPing = false, zone = false, safe = false, console = false, noJoy = false, noIpx = false;
  std::string others;
  bool rconIP = false, rconPort = false, rconPass = false;
  bool clientportOn = false, disableOnPaPb = false;
  std::string clientportText;
  OptionsPageError error;

 private:
  CSettingsRecord& m_settings;
  bool m_shown = false;
};

// --- Extended Options -----------------------------------------------------------

// The four numbers of a dotted address, nothing unless it has exactly three
// dots and each part is a number up to 255.
std::optional<std::array<int, 4>> SplitMasterIp(const std::string& text);

struct ExtendedField {
  const char* name;  // the control's object name
  int low, high;
};
// The number fields in the order they are checked.
inline constexpr ExtendedField kExtendedFields[6] = {
    {"timeoutSingle", 100, 10000}, {"timeoutAll", 100, 5000},  {"timeoutListfetch", 100, 15000},
    {"timeoutRcon", 100, 10000},   {"masterPort", 1, 65535},   {"limitCount", 10, 30000}};

class CExtendedOptionsLogic {
 public:
  explicit CExtendedOptionsLogic(CSettingsRecord& settings) : m_settings(settings) {}

  void Init();
  bool Shown() const { return m_shown; }
  int Apply();

  // The master choice list: the Half Life masters' host names, entries 0, 2, 1.
  static std::vector<std::string> MasterChoices();

  bool AddressEnabled() const { return manual; }
  bool ChoiceEnabled() const { return !manual; }
  bool LimitCountEnabled() const { return limit; }
  bool DontNotifyEnabled() const { return onlyOneInstance; }

  // Texts of the fields of kExtendedFields.
  std::string fields[6];
  bool limit = false;
  int masterSel = 0;
  bool onlyOneInstance = false, dontNotify = false;
  bool manual = false;
  std::string address[4];  // the address control's fields; empty when not filled
  OptionsPageError error;

 private:
  CSettingsRecord& m_settings;
  bool m_shown = false;
};
