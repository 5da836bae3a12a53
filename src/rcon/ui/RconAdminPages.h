#pragma once

class CRconSession;
class CRconSheet;
class CWonIDDatabase;

// Puts the Vars, Maps, Ban List and Admin Mod pages in their places of the
// sheet and lets them follow the General page's control states.
void InstallRconAdminPages(CRconSheet& sheet, CRconSession& session);
// The player database the Ban List page links its rows to (null: none).
void SetRconBanListDatabase(CRconSheet& sheet, CWonIDDatabase* database);
