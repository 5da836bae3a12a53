#pragma once
// Cells, colours and order of the rules list: the selected server's rules
// with, from column 2 on, the values the shown leagues require.
#include <cstdint>
#include <optional>
#include <string>

#include "core/QueryReplies.h"

class CLeagueSet;

// Column 0 the name, 1 the value, k >= 2 the league value of league column k - 2.
std::string RuleCellText(const RulePair& rule, int column, const CLeagueSet* leagues);
// Text colour (0x00BBGGRR) of a league cell whose value differs from the
// server's (without case): red for type 2, olive for type 1; nothing else.
std::optional<uint32_t> RuleCellColor(const RulePair& rule, int column, const CLeagueSet* leagues);
// Order of the rules list (CompareRuleRows): no column equal; names, values
// or league values without case; negated when `ascending` is set.
int CompareRuleRows(const RulePair& a, const RulePair& b, int column, bool ascending, const CLeagueSet* leagues);
