#pragma once

class CMainDlg;

// The main window's players list colours: team colours in the name column,
// the fading frags marks, the database entry's colours and grey for rows
// that did not come from a plug-in list (ListPaint::PlayerCellColors). The
// table and the database are the window's own, whenever it has them.
void AttachPlayerListColors(CMainDlg& dlg);
