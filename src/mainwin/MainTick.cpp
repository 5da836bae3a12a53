#include "mainwin/MainTick.h"

#include "core/ServerListView.h"
#include "core/ServerManager.h"
#include "core/SettingsRecord.h"
#include "mainwin/PendingCommand.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"

namespace {
const char* const kTrackerQuestion[] = {
    "ORV has a a new buddy tracking system!!\n\n\nWhen you join a game or return from playing ORV reports this to "
    "it's master server (if you are logged in).\n\n",
    "So ORV can view where your buddies are playing, independent from his / her nickname\nand without scanning a "
    "whole bunch of Servers!!!\n\n",
    "To be able to use the buddy tracking system a short registration is required\n",
    "This is needed to differentiate players  -  and of course this is like ORV itself totaly for free!\n\n\n\n",
    "Do you want to join ORV's buddy tracking system now??\n\n",
};
}  // namespace

CMainTick::CMainTick(CServerManager& manager, CSettingsRecord& settings, const Clock& clock, Prompt& prompt,
                     MainTickHost& host)
    : m_manager(manager), m_settings(settings), m_clock(clock), m_prompt(prompt), m_host(host) {}

void CMainTick::Run() {
  if (!m_host.RconSheetExists()) return;
  // The start-up steps run exactly once, whatever laid the window out before.
  if (!m_startupRan) FirstTick();
  if (startupState != 2) return;
  if (firstPass) OnceOnlyStartup();

  if (quitRequested || m_manager.QuitRequested()) {
    quitRequested = true;
    m_host.DestroyMainWindow();
    return;
  }

  CommandStateTable commands;
  m_manager.UpdateMenuAndToolbar(commands, m_host.TrackerState(), m_host.Topmost(), m_host.TopmostAllowed());
  m_host.ApplyCommandStates(commands);

  const ServerManagerState state = m_manager.GetState();
  if (state == Ready && !g_pendingCommand.empty()) PendingCommand();
  if (m_manager.GetState() == Ready) {
    m_host.FilterPanelAutoShow();
    m_host.ApplyDynamicAddresses();
  }
  m_host.BuddyTrackerTick();
  m_host.LanSearchTick();
  m_host.VersionCheckTick();

  if (!m_host.RconSheetExists()) return;
  if (m_settings.m_tickWork != 0) {
    m_settings.m_tickWork = 0;
    m_host.ShowRconSection();
  }
  if (m_manager.GetState() == WaitingTool && m_host.WaitingForTool()) {
    m_host.PollWaitedTool();
    return;
  }
  m_host.BannerTick();
  m_host.RconTick();
  if (m_manager.GetState() == RunningGame) m_host.RunningGameTick();
  m_host.LeftGameTick();

  switch (m_manager.GetState()) {
    case PingingAll:
    case WaitingPingEnd:
    case PingingShown: m_manager.PingServers(false, std::nullopt); break;
    case Ready:
    case WaitingFreeSlot: m_manager.PollSelectedServer(); break;
    default: break;
  }
  if (m_manager.GetState() == WaitingFreeSlot) FreeSlot();
  if (m_manager.GetState() == GettingList || m_manager.GetState() == StoppingList) m_manager.CheckMasterTimeouts();
  Repaint();
  m_host.RepaintRconPlayers();

  // The status bar's counts follow the list at once.
  m_manager.SetState(m_manager.GetState());
}

void CMainTick::FirstTick() {
  m_startupRan = true;
  m_host.LayOutForView();
  startupState = 2;
  m_host.RunStartTools();
  if (m_settings.m_PB_close & 4) m_host.StartAnticheatClients();
}

void CMainTick::OnceOnlyStartup() {
  firstPass = false;
  // Every start-up action may open a dialog (the ping progress, About, the
  // questions): they run in order once this tick has returned.
  m_host.PostModal([this] { StartupActions(); });
}

void CMainTick::StartupActions() {
  // A quit closes the dialog that is open; none of the rest may come up after it.
  const auto quitting = [this] { return m_host.QuitRequested(); };
  if (quitting()) return;
  if (m_settings.m_buddyt_flags & 2) m_host.OpenTrackerUserDialog();
  if (quitting()) return;
  if (versionChangeCode == 0) {
    const int mode = m_settings.m_GetListOnStartup;
    if (mode != 0) m_host.ReadFilterControls();
    if (mode == 1) {
      m_manager.FetchServerList();
    } else if (mode == 2 || mode == 3) {
      m_manager.PingServers(mode == 3, std::nullopt);
    }
    return;
  }
  const int code = versionChangeCode;
  versionChangeCode = 0;
  if (m_manager.GetState() == Ready) m_host.ShowAbout();
  if (quitting()) return;
  if (m_manager.trackerUserId == 0 && m_host.TrackerEnabled()) {
    std::string text;
    for (const char* piece : kTrackerQuestion) text += piece;
    const bool join = m_prompt.YesNo(text, "ORV has a a new buddy tracking system!! Join ???");
    if (quitting()) return;
    if (join) {
      m_host.CreateTrackerUser();
    } else {
      m_prompt.Message(
          "You may join the ORV buddy tracking system later by choosing \"Create a new buddy tracker user\" in the "
          "Options menu",
          "ORV buddy tracker", PromptIcon::Information);
    }
  }
  if (quitting()) return;
  if (code >= 2) {
    const bool detect = m_prompt.YesNo(
        "This is your first start of this ORV version.\r\n\r\nBefore you can enjoy the power of ORV you should "
        "customize some settings, specially the the game paths.\r\n\r\nDo you want ORV to try to detect your games "
        "automatically?",
        "Game detection");
    if (quitting()) return;
    m_host.OpenOptions(detect ? 3 : 1);
  }
}

void CMainTick::PendingCommand() {
  const std::string command = g_pendingCommand;
  g_pendingCommand.clear();
  const PendingLink link = ReadPendingCommand(command);
  m_host.BringToFront();
  if (link.kind == PendingLink::Activate) return;
  if (link.kind == PendingLink::Refused || !m_host.OpenServerLink(link.address, link.password))
    m_prompt.Message(kInvalidLinkMessage, "Error", PromptIcon::Error);
}

void CMainTick::FreeSlot() {
  // The server waited for has left the list: whatever the selection moved on
  // to was never asked for.
  if (m_host.WaitedServerGone()) {
    m_host.StopFreeSlotWait();
    m_prompt.Notice(kFreeSlotServerLeftNotice, "Orvane");
    return;
  }
  const ServerRecord* r = m_manager.SelectedRecord();
  if (!r) return;  // nothing selected: nothing to wait for
  if (FreeSlots(*r) <= 0) return;
  m_settings.m_PingDelay = m_settings.m_savedPingDelay;
  m_settings.m_AutoPing = m_settings.m_savedAutoPing;
  m_manager.SetState(Ready);
  m_host.StartGameOnFreeSlot();
}

void CMainTick::Repaint() {
  const ServerManagerState state = m_manager.GetState();
  const bool buddy = m_host.BuddyWindowOpen();
  if (state == RunningGame && !buddy) return;
  const int64_t now = m_clock.MonotonicMs();
  if (now - repaintClock <= 1000) return;
  repaintWallSeconds = m_clock.WallSeconds();
  repaintClock = now;
  if (state != RunningGame) m_host.RepaintServerList();
  if (buddy) m_host.RefillBuddyWindow();
}
