#include "mainwin/ui/MainPlayerMenu.h"

#include <QObject>
#include <memory>

#include "controls/SortListCtrl.h"
#include "core/ServerManager.h"
#include "core/ServerPlayerTable.h"
#include "core/ServerRecord.h"
#include "core/SettingsRecord.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/ui/QtClipboard.h"
#include "rcon/PlayerCommands.h"
#include "rcon/RconGeneral.h"
#include "rcon/RconSession.h"
#include "rcon/ui/PlayerMenuQt.h"
#include "rcon/ui/RconLogListPage.h"
#include "rcon/ui/RconLogPage.h"
#include "rcon/ui/RconPlayersPage.h"
#include "rcon/ui/RconSection.h"
#include "rcon/ui/RconSheet.h"
#include "rcon/ui/RestrictMenuDlg.h"

namespace {
// The commands of the main window's players list; a
// child of the main window, so it lives as long as the lists.
class MainPlayerMenus final : public QObject {
 public:
  MainPlayerMenus(CMainDlg& dlg, CRconSession& session)
      : QObject(&dlg), dlg(dlg), commands(session, clipboard, nullptr) {
    SetMainPlayerCommandHooks(dlg, commands.hooks);
  }
  CMainDlg& dlg;
  QtClipboard clipboard;
  CPlayerCommands commands;
};

// The General page's server in the main list, added with a row when it is
// not listed; null without a server.
ServerRecord* RconServerRecord(CMainDlg& dlg, int* rowOut) {
  if (rowOut) *rowOut = -1;
  CServerManager* manager = dlg.Manager();
  CRconSection* rcon = dlg.Rcon();
  if (!manager || !rcon) return nullptr;
  const CRconGeneral& g = rcon->Session().General();
  if (g.serverPort < 0) return nullptr;
  ServerRecord* record = nullptr;
  int row = manager->FindServerRow(g.serverIp, g.serverPort, &record);
  if (row < 0) record = manager->AddServer(g.serverAddress, g.serverPort, g.serverIp, true, &row);
  if (rowOut) *rowOut = row;
  return record;
}

void FillSessionState(PlayerMenuContext& ctx, CSortListCtrl& list, CRconSession& session) {
  ctx.rconAllowed = list.m_playerMenu.rconAllowed != 0;
  ctx.connected = PlayerCommandsAllowed(session.State());
  ctx.adminMod = session.General().AdminModPresent();
  ctx.clanMod = session.General().ClanModPresent();
}

// Fills the context from the server player table's row of that name.
void FillFromServerPlayer(PlayerMenuContext& ctx, const std::string& name) {
  ctx.name = name;
  const ServerPlayerTable* t = g_serverPlayerTable;
  const int row = t ? t->FindRow(name) : -1;
  if (row < 0) return;
  ctx.wonId = ParseWonIdText(t->texts[row][PlayerColumn::WonID]).value_or(0);
  const std::string& id = t->texts[row][PlayerColumn::UserId];
  ctx.userId = static_cast<int32_t>(ParseWonIdText(id).value_or(0));
  const std::string& address = t->texts[row][PlayerColumn::Ip];
  const size_t colon = address.find(':', 1);
  ctx.address = colon == std::string::npos ? address : address.substr(0, colon);
  ctx.wonIdEntry = t->wonIdEntry[row];
  ctx.ipEntry = t->ipEntry[row];
}

void RunChosen(CMainDlg& dlg, MainPlayerMenus& menus, CSortListCtrl* list, const PlayerMenuContext& ctx,
               int x, int y) {
  const int id = ExecPlayerMenu(BuildPlayerMenu(ctx, dlg.WonIDDatabase()), QPoint(x, y), list);
  if (id == 0) return;
  menus.commands.hooks.repaintList = [list] { list->RedrawAll(); };
  menus.commands.hooks.runRestrictDialog = [list]() -> std::optional<RestrictChoice> {
    CRestrictMenuDlg restrict(list);
    if (restrict.exec() != QDialog::Accepted) return std::nullopt;
    return restrict.Choice();
  };
  menus.commands.Run(id, ctx);
}

void OnMainListMenu(void* context, CSortListCtrl* list, int row, void*, int x, int y) {
  auto& menus = *static_cast<MainPlayerMenus*>(context);
  CMainDlg& dlg = menus.dlg;
  CRconSection* rcon = dlg.Rcon();
  if (!rcon || row < 0) return;
  PlayerMenuContext ctx;
  ctx.listKind = 5;
  FillSessionState(ctx, *list, rcon->Session());
  ctx.getWonIds = dlg.Settings() && dlg.Settings()->m_getwonids != 0;
  FillFromServerPlayer(ctx, list->GetItemText(row, 0));
  RunChosen(dlg, menus, list, ctx, x, y);
}

}  // namespace

void SetMainPlayerCommandHooks(CMainDlg& dlg, PlayerCommandHooks& hooks) {
  CMainDlg* window = &dlg;
  hooks.showServer = [window] {
    int row = -1;
    if (!RconServerRecord(*window, &row)) return false;
    if (row >= 0) {
      window->Manager()->SetSelectionMark(row);
      window->ShowRow(row);
    }
    return true;
  };
  hooks.serverJoinPassword = [window]() -> std::string* {
    ServerRecord* record = RconServerRecord(*window, nullptr);
    return record ? &record->joinPassword : nullptr;
  };
  hooks.joinServer = [window] { window->RunCommand(Cmd::StartGame); };
  hooks.databaseChanged = [window] { window->OnWonIDDatabaseChanged(); };
  hooks.addToBuddyList = [window](const std::string& name) { window->AddPlayerToBuddyList(name); };
  hooks.toggleExtendedPlayerInfo = [window] {
    CSettingsRecord* s = window->Settings();
    if (!s || !window->Manager()) return;
    s->m_getwonids = s->m_getwonids ? 0 : 1;
    window->Manager()->Options().getWonIds = s->m_getwonids != 0;
    window->ShowPlayerExtraColumns(s->m_getwonids != 0 || s->m_getPelluxWonids != 0);
  };
}

void InstallMainPlayerListMenu(CMainDlg& dlg) {
  CRconSection* rcon = dlg.Rcon();
  if (!rcon) return;
  auto* menus = new MainPlayerMenus(dlg, rcon->Session());
  CSortListCtrl* list = dlg.PlayerList();
  list->m_playerMenu.listKind = 5;
  list->m_playerMenu.rconAllowed = 0;
  list->SetRowMenuCallback(OnMainListMenu, menus);
  if (rcon->SheetMade()) HookRconSheetPlayerMenus(dlg, *rcon->Sheet());  // else once it is made
}

void HookRconSheetPlayerMenus(CMainDlg& dlg, CRconSheet& sheet) {
  // The pages carry no meta-object of their own: found by place, not by class.
  if (auto* page = dynamic_cast<CRconPlayersPage*>(sheet.widget(CRconSheet::Players)))
    SetMainPlayerCommandHooks(dlg, page->Commands().hooks);
  if (auto* log = dynamic_cast<CRconLogPage*>(sheet.widget(CRconSheet::Log)))
    for (int i = 0; i < kLogListCount; ++i)
      if (CRconLogListPage* page = log->ListPage(static_cast<LogListKind>(i)))
        SetMainPlayerCommandHooks(dlg, page->Commands().hooks);
}
