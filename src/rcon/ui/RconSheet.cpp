#include "rcon/ui/RconSheet.h"

#include <QSignalBlocker>

#include "core/SettingsRecord.h"
#include "rcon/RconSession.h"
#include "rcon/ui/RconAdminPages.h"
#include "rcon/ui/RconConsolePage.h"
#include "rcon/ui/RconGeneralPage.h"
#include "rcon/ui/RconLogPage.h"
#include "rcon/ui/RconPlayersPage.h"

CRconSheet::CRconSheet(CRconSession& session, QWidget* parent) : QTabWidget(parent), m_session(session) {
  setObjectName("rconSheet");
  m_general = new CRconGeneralPage(session, this);
  m_console = new CRconConsolePage(session, this);
  addTab(m_general, "General");
  addTab(m_console, "Console");
  for (const char* title : {"Vars", "Players", "Maps", "Ban List", "Admin Mod", "Log"}) addTab(new QWidget(this), title);
  m_general->onControls = [this](const RconControlStates& s) { m_console->ApplyControls(s); };
  // The Players page (its logic lives in the session for the whole run).
  auto* players = new CRconPlayersPage(session, m_console->PrefixCombo(), this);
  SetPage(Players, players);
  m_general->onControls = [previous = m_general->onControls, players](const RconControlStates& s) {
    if (previous) previous(s);
    players->ApplyControls(s);
  };
  // Every page remembers itself as the last one when it becomes active.
  connect(this, &QTabWidget::currentChanged, this, [this](int index) {
    if (index < 0) return;
    m_session.Settings().m_lastRconPage = index;
    m_session.General().RefreshConnectionState();
  });
  InstallRconAdminPages(*this, session);
  InstallRconLogPage(*this, session);
}

void CRconSheet::SetPage(Page page, QWidget* widget) {
  if (page <= Console || page >= PageCount || !widget) return;
  const QString title = tabText(page);
  QWidget* old = this->widget(page);
  const bool current = currentIndex() == page;
  const QSignalBlocker block(this);
  removeTab(page);
  insertTab(page, widget, title);
  if (current) setCurrentIndex(page);
  delete old;
}

void CRconSheet::ShowPage(int page) { setCurrentIndex(page > 0 && page < PageCount ? page : General); }
