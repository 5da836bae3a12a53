#pragma once
#include <QMenu>
#include <functional>

#include "core/LeagueSet.h"

class CSortListCtrl;

// The rules list with the league columns: cell texts, the comparison
// colours and the order come from the rows' rule pairs and the league set;
// the league set reaches the list's columns through this.
class CRulesListLeagues final : public LeagueColumnList {
 public:
  explicit CRulesListLeagues(CSortListCtrl& list);
  void SetLeagues(const CLeagueSet* leagues) { m_leagues = leagues; }

  int ColumnCount() const override;
  int ColumnWidth(int column) const override;
  void SetColumn(int column, const std::string& heading, int width) override;
  void InsertColumn(int column, const std::string& heading, int width) override;
  void DeleteColumn(int column) override;

 private:
  CSortListCtrl& m_list;
  const CLeagueSet* m_leagues = nullptr;
};

// Puts the league items at the top of `menu` and removes the placeholder
// action (its data is its command id); each item runs `run` with its id.
// Returns the number of league items.
int ApplyLeagueMenuItems(QMenu& menu, const LeagueMenuItems& items, const std::function<void(int)>& run);
