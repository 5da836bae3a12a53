#include "rcon/ui/RconSheet.h"

#include <QAbstractButton>
#include <QSignalBlocker>

#include "controls/HistoryComboBox.h"
#include "controls/SortListCtrl.h"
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
  SetFocusHome(Console, [console = m_console]() -> QWidget* { return console->CommandCombo(); });
  SetFocusHome(Players, [players]() -> QWidget* { return players->List(); });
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
  m_focusHomes[page] = nullptr;
  delete old;
}

void CRconSheet::SetFocusHome(Page page, std::function<QWidget*()> home) {
  if (page >= 0 && page < PageCount) m_focusHomes[page] = std::move(home);
}

// A control that greys out while it has the focus asks its parents for the
// next field (QWidget::setEnabled): the sheet answers with the page's home.
bool CRconSheet::focusNextPrevChild(bool next) {
  QWidget* focus = window()->focusWidget();
  if (!focus || focus->isEnabled() || !isAncestorOf(focus)) return QTabWidget::focusNextPrevChild(next);
  for (int i = 0; i < count() && i < PageCount; ++i) {
    QWidget* page = widget(i);
    if (!page || !page->isAncestorOf(focus)) continue;
    QWidget* home = m_focusHomes[i] ? m_focusHomes[i]() : nullptr;
    if (!home || !home->isEnabled() || !home->isVisibleTo(page)) home = page;
    home->setFocus(Qt::OtherFocusReason);
    return true;
  }
  return QTabWidget::focusNextPrevChild(next);
}

void CRconSheet::showEvent(QShowEvent* event) {
  // Every button and check box of the pages, those placed after the sheet
  // was made (the IRC bot page) included.
  for (QAbstractButton* button : findChildren<QAbstractButton*>())
    if (button->focusPolicy() != Qt::NoFocus) button->setFocusPolicy(Qt::TabFocus);
  QTabWidget::showEvent(event);
}

void CRconSheet::ShowPage(int page) { setCurrentIndex(page > 0 && page < PageCount ? page : General); }
