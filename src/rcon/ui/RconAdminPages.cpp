#include "rcon/ui/RconAdminPages.h"

#include <QListWidget>
#include <QPointer>

#include "controls/SortListCtrl.h"
#include "rcon/ui/RconAdminModPage.h"
#include "rcon/ui/RconBanListPage.h"
#include "rcon/ui/RconGeneralPage.h"
#include "rcon/ui/RconMapsPage.h"
#include "rcon/ui/RconSheet.h"
#include "rcon/ui/RconVarsPage.h"

void InstallRconAdminPages(CRconSheet& sheet, CRconSession& session) {
  QPointer<CRconVarsPage> vars = new CRconVarsPage(session);
  QPointer<CRconMapsPage> maps = new CRconMapsPage(session);
  QPointer<CRconBanListPage> bans = new CRconBanListPage(session);
  QPointer<CRconAdminModPage> admin = new CRconAdminModPage(session);
  sheet.SetPage(CRconSheet::Vars, vars);
  sheet.SetPage(CRconSheet::Maps, maps);
  sheet.SetPage(CRconSheet::BanList, bans);
  sheet.SetPage(CRconSheet::AdminMod, admin);
  sheet.SetFocusHome(CRconSheet::Maps, [maps]() -> QWidget* { return maps ? maps->List() : nullptr; });
  sheet.SetFocusHome(CRconSheet::BanList, [bans]() -> QWidget* { return bans ? bans->List() : nullptr; });
  CRconGeneralPage* general = sheet.GeneralPage();
  auto before = general->onControls;
  general->onControls = [before, vars, maps, bans, admin](const RconControlStates& s) {
    if (before) before(s);
    if (vars) vars->ApplyControls(s);
    if (maps) maps->ApplyControls(s);
    if (bans) bans->ApplyControls(s);
    if (admin) admin->ApplyControls(s);
  };
}

void SetRconBanListDatabase(CRconSheet& sheet, CWonIDDatabase* database) {
  if (auto* page = dynamic_cast<CRconBanListPage*>(sheet.widget(CRconSheet::BanList)))
    page->Logic().SetDatabase(database);
}
