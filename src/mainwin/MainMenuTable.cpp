#include "mainwin/MainMenuTable.h"

namespace {
using E = MenuEntry;

constexpr MenuEntry kFile[] = {
    {E::Item, 32932, "&Create a new server list"},
    {E::Item, 32815, "&Load server list file"},
    {E::Item, 32813, "&Save server list as"},
    {E::Item, 35001, "Save serverlist as (without p&asswords)"},
    {E::Separator, 0, nullptr},
    {E::Item, 32806, "&Import favorites from Half Life (favsrvs.dat)"},
    {E::Item, 35020, "Export favorites to Half Life (favsrvs.dat)"},
    {E::Item, 32807, "I&mport SSLF (from HLSW)"},
    {E::PopupBegin, 0, "&WonID Database"},
    {E::Item, 34000, ""},
    {E::Separator, 0, nullptr},
    {E::Item, 34001, "Edit WonID Database..."},
    {E::Separator, 0, nullptr},
    {E::Item, 34010, "Automatically add all players to database if possible"},
    {E::Item, 34011, "Automatically add players from the rcon part only"},
    {E::Item, 2081, "Automatically add players found in online cheater blackist"},
    {E::Item, 34012, "Do not add IP's automatically"},
    {E::PopupEnd, 0, nullptr},
    {E::Separator, 0, nullptr},
    {E::Recent, 32816, nullptr},
    {E::Separator, 0, nullptr},
    {E::Item, 32794, "E&xit\tALT+X"},
};

constexpr MenuEntry kActions[] = {
    {E::Item, 32788, "Start &game with highlighted server\tEnter"},
    {E::Item, 32800, "Start P&unkbuster\tCTRL+U"},
    {E::Item, 32835, "Start C&heating Death\tCTRL+H"},
    {E::Separator, 0, nullptr},
    {E::Item, 32783, "Add highlighted server to fa&vorites\tCTRL+V"},
    {E::Item, 32785, "Set a parametes for highlighted server\tCTRL+A"},
    {E::Item, 32784, "&Delete highlighted server from List\tDel"},
    {E::Item, 32793, "&Add a server\tIns"},
    {E::Item, 32792, "Delete &entire list\tCTRL+Del"},
    {E::Item, 32795, "Apply fil&ter\tCTRL+I"},
    {E::Separator, 0, nullptr},
    {E::Item, 32796, "&Find a server\tCTRL+F"},
    {E::Item, 32797, "&Continue find\tF3"},
    {E::Separator, 0, nullptr},
    {E::Item, 32988, "Search my serverlist for players in my buddylist"},
    {E::Item, 35000, "Search LAN for Servers..."},
    {E::Separator, 0, nullptr},
    {E::Item, 35009, "Resolve all dynamic server addresses"},
};

constexpr MenuEntry kPing[] = {
    {E::Item, 1001, "Get server &list from Master Server\tCTRL+L"},
    {E::Item, 32802, "Ping &highlighted server\tCTRL+P"},
    {E::Item, 32803, "Ping all &shown servers\tCTRL+ALT+P"},
    {E::Item, 1003, "Ping &all servers\tALT+P"},
    {E::Item, 32953, "Enable Autopinging"},
    {E::Item, 102, "Sto&p\tESC"},
};

constexpr MenuEntry kOptions[] = {
    {E::Item, 32787, "&Settings\tCTRL+O"},
    {E::Separator, 0, nullptr},
    {E::Item, 35023, "Create a new buddy tracker user"},
    {E::Item, 35024, "Change current buddy tracker user"},
    {E::Item, 35021, "Edit my buddy tracker details"},
    {E::Item, 35022, "Add tracker buddies to my buddy list"},
};

constexpr MenuEntry kView[] = {
    {E::Item, 32829, "View all"},
    {E::Item, 32833, "View rcon only (experimental)"},
    {E::Item, 32985, "Allways on Top"},
    {E::Separator, 0, nullptr},
    {E::Item, 32831, "View player list"},
    {E::Item, 32832, "View rules list"},
    {E::Item, 32834, "View rcon section"},
    {E::Separator, 0, nullptr},
    {E::Item, 32952, "View filters always"},
    {E::Separator, 0, nullptr},
    {E::Item, 32931, "Buddy List"},
};

constexpr MenuEntry kHelp[] = {
    {E::Item, 57670, "&ORV Help"},
    {E::Item, 32986, "Visit ORV's website"},
    {E::Item, 34013, "ORV Forum: Troubles, bug reports, want new features,..."},
    {E::Separator, 0, nullptr},
    // The partners' captions come from the settings when the window is built.
    {E::PopupBegin, 0, "Partners"},
    {E::Item, 35015, "Partner 1"},
    {E::Item, 35016, "Partner 2"},
    {E::Item, 35017, "Partner 3"},
    {E::Item, 35018, "Partner 4"},
    {E::Item, 35019, "Partner 5"},
    {E::Item, 2084, "Partner 6"},
    {E::PopupEnd, 0, nullptr},
    {E::Item, 32801, "&About ORV"},
};

// Alt+P pings all servers, so the Ping menu opens with Alt+I: an access key
// that equals a shortcut would leave both dead.
constexpr MenuDef kMenus[] = {
    {"&File", kFile}, {"&Actions", kActions}, {"P&ing", kPing},
    {"&Options", kOptions}, {"&View", kView}, {"&Help", kHelp},
};

constexpr MenuEntry kServerMenu[] = {
    {E::Item, 32788, "Start game with this server"},
    {E::Item, 32802, "Ping this server"},
    {E::Separator, 0, nullptr},
    {E::Item, 32783, "Add to favorites"},
    {E::Item, 32991, "Sticky"},
    {E::Item, 32784, "Delete"},
    {E::Item, 32785, "Set parameters (Passwords,..)"},
    {E::Item, 32993, "Resolve dynamic Address"},
    {E::Separator, 0, nullptr},
    {E::Item, 32808, "Copy IP to Clipboard"},
    {E::Item, 32809, "Copy IP:Port to Clipboard"},
    {E::Item, 32821, "Copy Name"},
};

constexpr MenuEntry kRulesMenu[] = {
    {E::Item, 32822, "Rcon: Change value"},
    {E::PopupBegin, 0, "Rcon: Change to league rule"},
    {E::PopupEnd, 0, nullptr},
    {E::PopupBegin, 0, "Rcon: Change all to league rules"},
    {E::PopupEnd, 0, nullptr},
    {E::PopupBegin, 0, "Compare with league rules"},
    {E::PopupEnd, 0, nullptr},
    {E::Separator, 0, nullptr},
    {E::Item, 32826, "Copy name"},
    {E::Item, 32824, "Copy value"},
    {E::Item, 32825, "Copy name value"},
    {E::Item, 33200, "Copy all rules"},
};

constexpr ToolbarEntry kToolbar[] = {
    {32788, 0},  {32800, 1},  {32835, 2},  {0, 0},      {32793, 3},  {32783, 4},  {0, 0},     {32785, 5},
    {0, 0},      {32784, 6},  {32792, 7},  {0, 0},      {32796, 8},  {32797, 9},  {0, 0},     {1003, 10},
    {32803, 11}, {32802, 12}, {32953, 13}, {102, 16},   {0, 0},      {1001, 13},  {0, 0},     {32795, 15},
    {0, 0},      {0, 0},      {0, 0},      {32831, 17}, {32832, 18}, {32952, 19}, {32834, 20}, {32833, 21},
    {32931, 22}, {34001, 23}, {0, 0},      {0, 0},      {57670, 24}, {32801, 25},
};

constexpr CommandText kTooltips[] = {
    {32788, "Start game"},
    {32800, "Start PunkBuster"},
    {32835, "Start Cheating Death"},
    {32793, "Add a server to the list"},
    {32783, "Add highlighted server to favorits"},
    {32785, "Enter password for highlighted server"},
    {32784, "Delete server"},
    {32792, "Delete list"},
    {32796, "Find a server"},
    {32797, "Continue find"},
    {1003, "Ping all servers"},
    {32803, "Ping servers in list"},
    {32802, "Ping highlighted server"},
    {1001, "Get list from Master Server"},
    {32795, "Apply filter"},
    {102, "Stop"},
    {57670, "Get help"},
    {32801, "About Orvane"},
    {32831, "View/Hide Playerlist"},
    {32832, "View/Hide Ruleslist"},
    {32834, "View/Hide Rcon section"},
    {32833, "View Rcon section only ON/OFF"},
    {32952, "View Filters ON/OFF"},
    {32953, "Auto - Ping marked server ON/OFF"},
    {32931, "View/Hide Buddylist"},
    {34001, "Edit WonID/IP Database"},
};

constexpr Accelerator kAccelerators[] = {
    {"Ctrl+A", 32785}, {"Ctrl+C", 32809},      {"Ctrl+F", 32796}, {"Ctrl+H", 32835},     {"Ctrl+I", 32795},
    {"Ctrl+L", 1001},  {"Ctrl+O", 32787},      {"Ctrl+P", 32802}, {"Alt+P", 1003},       {"Ctrl+Alt+P", 32803},
    {"Ctrl+R", 32805}, {"Ctrl+U", 32800},      {"Ctrl+V", 32783}, {"Del", 32784},        {"Ctrl+Del", 32792},
    {"Esc", 102},      {"F3", 32797},          {"Ins", 32793},    {"Return", 32788},     {"Ctrl+X", 32808},
    {"Alt+X", 32794},
};
}  // namespace

std::span<const MenuDef> MainMenus() { return kMenus; }
std::span<const MenuEntry> ServerListMenu() { return kServerMenu; }
std::span<const MenuEntry> RulesListMenu() { return kRulesMenu; }
std::span<const ToolbarEntry> MainToolbar() { return kToolbar; }
std::span<const CommandText> ToolbarTooltips() { return kTooltips; }
std::span<const Accelerator> MainAccelerators() { return kAccelerators; }

const char* TooltipText(int id) {
  for (const auto& t : kTooltips)
    if (t.id == id) return t.text;
  return "";
}
