#include "core/RulesList.h"

#include "base/AsciiCase.h"
#include "core/LeagueSet.h"
#include "core/ModTable.h"

std::string RuleCellText(const RulePair& rule, int column, const CLeagueSet* leagues) {
  if (column == 0) return rule.name;
  if (column == 1) return rule.value;
  if (column < 2 || !leagues) return {};
  return leagues->GetColumnSetting(rule.name, column - 2);
}

std::optional<uint32_t> RuleCellColor(const RulePair& rule, int column, const CLeagueSet* leagues) {
  if (column < 2 || !leagues || rule.name.empty()) return std::nullopt;
  int32_t type = 2;
  const std::string value = leagues->GetColumnSetting(rule.name, column - 2, &type);
  if (value.empty() || EqualsIgnoringAsciiCase(value, rule.value)) return std::nullopt;
  return type == 2 ? 0x0000FFu : 0x0FB4B4u;
}

int CompareRuleRows(const RulePair& a, const RulePair& b, int column, bool ascending, const CLeagueSet* leagues) {
  if (column < 0) return 0;
  const int result = CompareIgnoringAsciiCase(RuleCellText(a, column, leagues), RuleCellText(b, column, leagues));
  return ascending ? -result : result;
}
