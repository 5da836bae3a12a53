#include "rcon/ui/MainPlayerMenu.h"

#include "controls/SortListCtrl.h"
#include "core/ServerPlayerTable.h"
#include "core/SettingsRecord.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/ui/QtClipboard.h"
#include "rcon/PlayerCommands.h"
#include "rcon/RconSession.h"
#include "rcon/ui/PlayerMenuQt.h"
#include "rcon/ui/RconSection.h"
#include "rcon/ui/RconSheet.h"

namespace {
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

void OnMenu(void* context, CSortListCtrl* list, int row, void*, int x, int y) {
  auto& dlg = *static_cast<CMainDlg*>(context);
  CRconSection* rcon = dlg.Rcon();
  if (!rcon || row < 0) return;
  CRconSession& session = rcon->Session();
  PlayerMenuContext ctx;
  ctx.listKind = 5;
  ctx.rconAllowed = list->m_playerMenu.rconAllowed != 0;
  ctx.connected = session.State() == RconState::Ready;
  ctx.adminMod = session.General().AdminModPresent();
  ctx.clanMod = session.General().ClanModPresent();
  ctx.getWonIds = dlg.Settings() && dlg.Settings()->m_getwonids != 0;
  FillFromServerPlayer(ctx, list->GetItemText(row, 0));
  const int id = ExecPlayerMenu(BuildPlayerMenu(ctx, dlg.WonIDDatabase()), QPoint(x, y), list);
  if (id == 0) return;
  static QtClipboard clipboard;
  CPlayerCommands commands(session, clipboard, dlg.WonIDDatabase());
  commands.hooks.repaintList = [list] { list->RedrawAll(); };
  commands.Run(id, ctx);
}
}  // namespace

void InstallMainPlayerListMenu(CMainDlg& dlg) {
  CSortListCtrl* list = dlg.PlayerList();
  list->m_playerMenu.listKind = 5;
  list->m_playerMenu.rconAllowed = 0;
  list->SetRowMenuCallback(OnMenu, &dlg);
}
