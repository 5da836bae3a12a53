#pragma once
#include <span>

// The main window's menu, toolbar, tooltips and keys as data; the window
// builds its widgets from these tables.
struct MenuEntry {
  enum Kind { Item, Separator, PopupBegin, PopupEnd, Recent };
  Kind kind;
  int id;            // command id (0 for separators and pop-ups)
  const char* text;  // "&" marks the access key; "\t" starts the key text
};

struct MenuDef {
  const char* title;
  std::span<const MenuEntry> entries;
};

struct ToolbarEntry {
  int id;  // 0: separator
  int image;
};

struct CommandText {
  int id;
  const char* text;
};

struct Accelerator {
  const char* keys;  // in Qt's portable key-sequence text
  int id;
};

std::span<const MenuDef> MainMenus();
std::span<const MenuEntry> ServerListMenu();
std::span<const MenuEntry> RulesListMenu();
std::span<const ToolbarEntry> MainToolbar();
std::span<const CommandText> ToolbarTooltips();
std::span<const Accelerator> MainAccelerators();
const char* TooltipText(int id);

// Command ids the window handles itself.
namespace Cmd {
constexpr int Stop = 102;
constexpr int GetList = 1001;
constexpr int PingAll = 1003;
constexpr int ToggleFavorite = 32783;
constexpr int DeleteServer = 32784;
constexpr int SetParameters = 32785;
constexpr int RconToggle = 32805;
constexpr int Settings = 32787;
constexpr int StartGame = 32788;
constexpr int DeleteList = 32792;
constexpr int AddServer = 32793;
constexpr int Exit = 32794;
constexpr int ApplyFilter = 32795;
constexpr int Find = 32796;
constexpr int ContinueFind = 32797;
constexpr int About = 32801;
constexpr int PingSelected = 32802;
constexpr int PingShown = 32803;
constexpr int CopyIp = 32808;
constexpr int CopyIpPort = 32809;
constexpr int SaveListAs = 32813;
constexpr int LoadList = 32815;
constexpr int Recent1 = 32816;
constexpr int Recent5 = 32820;
constexpr int CopyName = 32821;
constexpr int CopyRuleValue = 32824;
constexpr int CopyRuleNameValue = 32825;
constexpr int CopyRuleName = 32826;
constexpr int CopyRuleName2 = 32828;
constexpr int NewList = 32932;
constexpr int AutoPing = 32953;
constexpr int Sticky = 32991;
constexpr int SaveWithoutPasswords = 35001;
constexpr int CopyAllRules = 33200;
constexpr int ResolveDynamic = 32993;
constexpr int ResolveAllDynamic = 35009;
}  // namespace Cmd
