#pragma once
// The server player list's database links after the database changed.
class CWonIDDatabase;
class ServerPlayerTable;

// Clears and looks up both links of every named row (WonID and address).
// While auto-add flag 1 is set, a found entry gets the row's name merged in
// and a missing one is created (group 6; IPs only while flag 4 is clear),
// its name escaped like every names-list name: LinkServerPlayer, row by row.
void RelinkServerPlayers(ServerPlayerTable& table, CWonIDDatabase& db);

// The main window's auto-add options (34010, 34011, 34012, 2081): toggles the
// flag (34010 and 34011 clear each other). False for any other id.
bool ToggleAutoAddCommand(CWonIDDatabase& db, int id);
