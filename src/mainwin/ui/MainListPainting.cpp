#include "mainwin/ui/MainListPainting.h"

#include "core/ServerManager.h"
#include "core/SettingsRecord.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/MainTick.h"
#include "mainwin/ui/MainDlg.h"
#include "mainwin/ui/PlayerListColors.h"
#include "mainwin/ui/ServerListDelegate.h"

void AttachMainListPainting(CMainDlg& dlg) {
  CMainDlg* window = &dlg;
  AttachServerListDelegate(*dlg.ServerList(), [window] {
    ListPaint::ServerPaintTime t;
    if (CServerManager* m = window->Manager()) t.runningGame = m->GetState() == RunningGame;
    if (CMainTick* tick = window->Tick()) t.repaintTime = tick->repaintWallSeconds;
    if (CSettingsRecord* s = window->Settings()) t.serverAlter = s->m_ServerAlter;
    return t;
  });
  AttachPlayerListColors(dlg);
}
