#include "core/GuardRuleList.h"

GuardRule* ParseGuardRules(const std::string& text) {
  if (text.empty()) return nullptr;
  const size_t sep = kGuardSeparator.size();
  GuardRule* head = new GuardRule;
  GuardRule* rule = head;
  size_t pos = 0;
  for (;;) {
    const size_t s1 = text.find(kGuardSeparator, pos);
    if (s1 == std::string::npos) break;
    const size_t s2 = text.find(kGuardSeparator, s1 + sep);
    if (s2 == std::string::npos) break;
    const size_t s3 = text.find(kGuardSeparator, s2 + sep);
    if (s3 == std::string::npos) break;  // no message: the rule stays empty and disabled
    const char flag = s1 > 0 ? text[s1 - 1] : '0';
    rule->enabled = flag >= '0' && flag <= '9' ? flag - '0' : 0;
    rule->word = text.substr(s1 + sep, s2 - s1 - sep);
    rule->message = text.substr(s2 + sep, s3 - s2 - sep);
    const size_t s4 = text.find(kGuardSeparator, s3 + sep);
    if (s4 == std::string::npos) {
      rule->command = text.substr(s3 + sep);
      break;
    }
    rule->command = text.substr(s3 + sep, s4 - s3 - sep);
    rule->next = new GuardRule;
    rule = rule->next;
    pos = s4 + sep;
  }
  return head;
}

std::string SerializeGuardRules(const GuardRule* head) {
  std::string out;
  for (const GuardRule* r = head; r; r = r->next) {
    if (r != head) out += kGuardSeparator;
    out += std::to_string(r->enabled);
    out += kGuardSeparator;
    out += r->word;
    out += kGuardSeparator;
    out += r->message;
    out += kGuardSeparator;
    out += r->command;
  }
  return out;
}

void FreeGuardRules(GuardRule* head) {
  while (head) {
    GuardRule* next = head->next;
    delete head;
    head = next;
  }
}
