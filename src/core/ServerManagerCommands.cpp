// Menu and toolbar state of the server browser's commands.
#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"

namespace {
// Commands that only make sense while the browser is idle.
constexpr int kIdleOnly[] = {32788, 32783, 32785, 32784, 32792, 1003, 32803, 32802,
                             32795, 32793, 1001,  32796, 32797, 32787, 32801};
constexpr int kStop = 102;
}  // namespace

void CServerManager::UpdateMenuAndToolbar(CommandStateTable& t, int trackerState, bool topmost,
                                          bool topmostAllowed) const {
  const bool haveUser = trackerUserId != 0 && !trackerPassword.empty();
  t.Enable(35023, trackerState == 0);
  t.Enable(35024, trackerState == 0);
  t.Enable(35021, trackerState == 0 && haveUser);
  t.Enable(35022, trackerState == 0 && haveUser);

  const int view = m_settings.m_view;
  t.Check(32931, view & 0x80);
  t.Check(32953, m_settings.m_AutoPing != 0);
  t.SetImage(32953, m_settings.m_AutoPing ? 27 : 14);
  t.Check(32805, view & 0x22);
  const bool rconOnly = view & 0x02;
  t.Check(32833, rconOnly);
  for (int id : {32831, 32832, 32834, 32952}) t.Enable(id, !rconOnly);
  if (!rconOnly) {
    t.Check(32831, view & 0x08);
    t.Check(32832, view & 0x10);
    t.Check(32834, view & 0x20);
    t.Check(32952, view & 0x100);
  }

  if (m_state != Ready) {
    for (int id : kIdleOnly) t.Enable(id, false);
    t.Enable(kStop, m_state != RunningPunkBuster && m_state != WaitingTool);
  } else {
    t.Enable(kStop, false);
    for (int id : {32793, 1001, 32787, 32801}) t.Enable(id, true);
    const ServerRecord* selected = SelectedRecord();
    if (!selected) {
      for (int id : {32788, 32783, 32785, 32784, 32802}) t.Enable(id, false);
      const bool any = m_table.Count() != 0;
      for (int id : {32792, 1003, 32795}) t.Enable(id, any);
      const bool rows = ShownRows() > 0;
      t.Enable(32803, rows);
      t.Enable(32796, rows);
      t.Enable(32797, rows && !findText.empty());
    } else {
      t.Enable(32802, m_settings.m_AutoPing == 0);
      for (int id : {32803, 32788, 32783, 32785, 32784, 32795, 32796, 1003, 32792}) t.Enable(id, true);
      t.Enable(32797, !findText.empty());
      t.SetText(32783, selected->favorite ? "Remove from favorites" : "Add to favorites");
      t.SetImage(32783, selected->favorite ? 26 : 4);
    }
  }
  t.Check(32985, topmost);
  t.Enable(32985, topmostAllowed);
  t.Enable(57670, true);
}
