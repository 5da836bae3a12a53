#include "core/RulesList.h"

#include "core/LeagueSet.h"
#include "core/ModTable.h"

namespace {

int CompareCaseless(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    auto lower = [](char c) { return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    if (lower(a[i]) != lower(b[i])) return lower(a[i]) < lower(b[i]) ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace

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
  const int result = CompareCaseless(RuleCellText(a, column, leagues), RuleCellText(b, column, leagues));
  return ascending ? -result : result;
}
