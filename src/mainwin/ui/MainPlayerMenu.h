#pragma once
class CMainDlg;
class CRconSheet;
struct PlayerCommandHooks;

// The player menu on the main window's players list (the rows of the
// program's server player table): rcon items stay greyed there, the ban
// pop-ups follow the session, database items work on the row's links.
// Every player menu (the rcon Players page's and the log lists' as well)
// gets the main window's parts: the rcon server's row, joining it, the
// database notice, the buddy list and the extended player info.
void InstallMainPlayerListMenu(CMainDlg& dlg);
// The same parts for the player menus of the rcon sheet's pages.
void HookRconSheetPlayerMenus(CMainDlg& dlg, CRconSheet& sheet);

// The main window's parts of the player commands.
void SetMainPlayerCommandHooks(CMainDlg& dlg, PlayerCommandHooks& hooks);
