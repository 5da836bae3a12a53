#pragma once

class CSortListCtrl;
class ServerPlayerTable;

// The main window's players list colours: team colours in the name column,
// the fading frags marks, the database entry's colours and grey for rows
// that did not come from a plug-in list (ListPaint::PlayerCellColors).
void AttachPlayerListColors(CSortListCtrl& list, ServerPlayerTable& table);
