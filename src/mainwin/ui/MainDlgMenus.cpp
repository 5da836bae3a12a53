// The main window's server commands and the server and rules lists' menus.
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMenu>

#include "core/ServerHold.h"
#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "core/ui/AddServerDlg.h"
#include "core/ui/RulesListLeagues.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/RulesMenuCommands.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/ui/TextCodec.h"
#include "rcon/ui/RconSection.h"
#include "rcon/ui/RconSheet.h"

QString MenuText(const char* text) {
  QString s = QString::fromUtf8(text);
  int tab = s.indexOf('\t');
  return tab >= 0 ? s.left(tab) : s;
}

void CMainDlg::ApplyFilterCommand() {
  if (!m_manager || m_manager->GetState() != Ready) return;
  m_manager->ApplyFilters(0);
  m_manager->SortList();
}

void CMainDlg::AddServerCommand() {
  CAddServerDlg dlg(*m_resolver, *m_prompt, this);
  EnterModal();
  const int result = dlg.exec();
  LeaveModal();
  if (result != QDialog::Accepted || !m_manager) return;
  m_manager->SetSelectionMark(-1);
  m_manager->ResetSelectedSocket(true);
  ServerRecord* r = m_manager->AddServer(dlg.AddressText(), dlg.Port(), dlg.Ip(), true);
  if (!r) return;
  r->queryKind = 0;
  r->favorite = 1;
  if (dlg.IsHostName()) r->dynamicHost = dlg.DynamicHost();
  SelectRecordRow(r);
}

void CMainDlg::CopyToClipboard(const std::string& text) {
  if (!text.empty()) QApplication::clipboard()->setText(ToQString(text));
}

void CMainDlg::ShowServerMenu(int row, const QPoint& globalPos) {
  if (!m_manager || m_manager->GetState() != Ready || row < 0 || row >= m_manager->ShownRows()) return;
  ServerRecord* r = m_manager->Rows()[row];
  m_manager->SetSelectionMark(row);
  // The tick goes on while the menu is open: a look-up, a merge or a link
  // handed over may move the highlight or take this server out of the list.
  // The items act on the server the menu was opened for, or on none.
  const ServerHold server(m_manager->Table(), *r);
  QMenu menu(this);
  for (const MenuEntry& e : ServerListMenu()) {
    if (e.kind == MenuEntry::Separator) {
      menu.addSeparator();
      continue;
    }
    QString text = MenuText(e.text);
    if (e.id == Cmd::ToggleFavorite && r->favorite) text = "Remove from favorites";
    QAction* a = menu.addAction(text);
    a->setData(e.id);
    if (e.id == 32993) a->setEnabled(!r->dynamicHost.empty());
    if (e.id == Cmd::Sticky) {
      a->setCheckable(true);
      a->setChecked(r->flags & ServerFlag::kSticky);
    }
  }
  EnterModal();
  const QAction* chosen = menu.exec(globalPos);
  LeaveModal();
  // The command runs once the menu has closed, on its server highlighted again.
  ServerRecord* held = server.Get();
  if (!chosen || !held || !m_manager || m_shutdownDone) return;
  if (m_manager->SelectedRecord() != held) SelectRecordRow(held);
  if (m_manager->SelectedRecord() == held) RunCommand(chosen->data().toInt());
}

void CMainDlg::ShowRulesMenu(int row, const QPoint& globalPos) {
  if (row < 0 || row >= m_rulesList->GetItemCount()) return;
  const auto* pair = static_cast<const RulePair*>(m_rulesList->GetItemData(row));
  if (!pair) return;
  m_ruleName = pair->name;
  m_ruleValue = pair->value;
  m_allRules.clear();
  for (int i = 0; i < m_rulesList->GetItemCount(); ++i)
    if (const auto* p = static_cast<const RulePair*>(m_rulesList->GetItemData(i)))
      m_allRules += p->name + " \"" + p->value + "\"\r\n";
  if (m_ruleName.empty()) return;
  QMenu menu(this);
  std::vector<QMenu*> stack{&menu};
  ServerRecord* selected = m_manager ? m_manager->SelectedRecord() : nullptr;
  const RulesMenuPlan plan = PlanRulesMenu(m_leagues.get(), m_rcon ? &m_rcon->Session().Socket() : nullptr,
                                           selected ? selected->info.gameDir : std::string());
  std::vector<QMenu*> popups;
  for (const MenuEntry& e : RulesListMenu()) {
    switch (e.kind) {
      case MenuEntry::Separator: stack.back()->addSeparator(); break;
      case MenuEntry::PopupBegin:
        stack.push_back(stack.back()->addMenu(e.text));
        popups.push_back(stack.back());
        break;
      case MenuEntry::PopupEnd: stack.pop_back(); break;
      default: {
        QAction* a = stack.back()->addAction(MenuText(e.text));
        const int id = e.id;
        a->setData(id);  // the league items replace the placeholders by id
        if (id == 32822) a->setEnabled(plan.changeValue);
        if (id == Cmd::CopyRuleValue || id == Cmd::CopyRuleNameValue) a->setEnabled(!m_ruleValue.empty());
        connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
      }
    }
  }
  for (size_t i = 0; i < popups.size() && i < 3; ++i) {
    ApplyLeagueMenuItems(*popups[i], plan.popups[i], [this](int id) { RunCommand(id); });
    popups[i]->setEnabled(plan.popupEnabled[i]);
  }
  EnterModal();
  menu.exec(globalPos);
  LeaveModal();
}
