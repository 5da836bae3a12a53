#pragma once
class CMainDlg;

// The player menu on the main window's players list (the rows of the
// program's server player table): rcon items stay greyed there, the ban
// pop-ups follow the session, database items work on the row's links.
void InstallMainPlayerListMenu(CMainDlg& dlg);
