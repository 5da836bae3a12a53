#pragma once

class CMainDlg;

// The main window's list drawing: the server list's delegate (age shade,
// flags, status strip) with the window's repaint time, state and
// "ServerAlter", and the players list's colours. Called once the server
// manager exists.
void AttachMainListPainting(CMainDlg& dlg);
