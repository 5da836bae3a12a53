#include "mainwin/TrayIconPlan.h"

#include <algorithm>
#include <cstdio>

#include "core/ServerListView.h"
#include "core/ServerRecord.h"

int ServerFreeSlots(const ServerRecord& r) { return std::max(0, FreeSlots(r)); }

TrayIconPlan PlanTrayIcon(const ServerRecord* r) {
  TrayIconPlan plan;
  if (!r) return plan;
  plan.server = true;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%d clients, %d of %d slots free of ", r->players, ServerFreeSlots(*r),
                r->maxPlayers);
  plan.tip = TrayTipText(buf + r->info.hostName);
  if (static_cast<int32_t>(r->ping) < 0) {  // no answer
    plan.leftImage = kTrayNoAnswerLeft;
    plan.rightImage = kTrayNoAnswerRight;
  } else {
    // Two digits only: a hundred players and more show 9 in front.
    const int players = std::max(0, r->players);
    plan.leftImage = std::min(9, players / 10);
    plan.rightImage = players % 10;
  }
  return plan;
}

std::string TrayTipText(const std::string& text) {
  if (text.size() <= kTrayTipMax) return text;
  size_t cut = kTrayTipMax;
  // Back off over continuation bytes so a UTF-8 character stays whole.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}
