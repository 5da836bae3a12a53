#include "core/ui/RulesListLeagues.h"

#include "controls/SortListCtrl.h"
#include "core/RulesList.h"
#include "platform/ui/TextCodec.h"

namespace {

const char* CellText(void* context, CSortListCtrl*, int, int column, void* record) {
  if (!record) return nullptr;
  const auto* self = static_cast<const CLeagueSet* const*>(context);
  return CSortListCtrl::StoreDisplayText(RuleCellText(*static_cast<const RulePair*>(record), column, *self));
}

bool CellColor(void* context, CSortListCtrl*, int, int column, void* record, uint32_t* text, uint32_t* back) {
  if (!record) return false;
  const auto* self = static_cast<const CLeagueSet* const*>(context);
  const auto color = RuleCellColor(*static_cast<const RulePair*>(record), column, *self);
  if (!color) return false;
  *text = *color;
  *back = 0xFFFFFF;
  return true;
}

int Compare(void* a, void* b, CSortListCtrl* list, void* context) {
  const auto* self = static_cast<const CLeagueSet* const*>(context);
  return CompareRuleRows(*static_cast<const RulePair*>(a), *static_cast<const RulePair*>(b), list->GetSortColumn(),
                         list->IsSortAscending() != 0, *self);
}

}  // namespace

CRulesListLeagues::CRulesListLeagues(CSortListCtrl& list) : m_list(list) {
  // The callbacks read the league set through this object's pointer, so a
  // set that comes (or goes) later is seen at once.
  m_list.SetTextCallback(CellText, &m_leagues);
  m_list.SetColorCallback(CellColor, &m_leagues);
  m_list.SetCompareFunction(Compare, &m_leagues);
}

int CRulesListLeagues::ColumnCount() const { return m_list.GetColumnCount(); }
int CRulesListLeagues::ColumnWidth(int column) const { return m_list.GetColumnWidth(column); }

void CRulesListLeagues::SetColumn(int column, const std::string& heading, int width) {
  m_list.SetColumnHeading(column, heading);
  m_list.SetColumnWidth(column, width);
}

void CRulesListLeagues::InsertColumn(int column, const std::string& heading, int width) {
  m_list.InsertColumn(column, heading, CSortListCtrl::AlignLeft, width);
}

void CRulesListLeagues::DeleteColumn(int column) { m_list.DeleteColumn(column); }

int ApplyLeagueMenuItems(QMenu& menu, const LeagueMenuItems& items, const std::function<void(int)>& run) {
  if (!items.done) return 0;
  const QList<QAction*> before = menu.actions();
  QAction* top = before.isEmpty() ? nullptr : before.first();
  for (const LeagueMenuItem& item : items.items) {
    auto* a = new QAction(ToQString(item.text), &menu);
    a->setData(item.id);
    if (item.checked) {
      a->setCheckable(true);
      a->setChecked(true);
    }
    const int id = item.id;
    QObject::connect(a, &QAction::triggered, &menu, [run, id] {
      if (run) run(id);
    });
    menu.insertAction(top, a);
  }
  for (QAction* a : before) {
    if (a->data().toInt() == items.placeholderId) {
      menu.removeAction(a);
      a->deleteLater();
    }
  }
  return static_cast<int>(items.items.size());
}
