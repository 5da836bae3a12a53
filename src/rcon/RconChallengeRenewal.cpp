#include "rcon/RconChallengeRenewal.h"

void CRconChallengeRenewal::Sent(Command command) {
  m_sent.push_back(std::move(command));
  if (m_sent.size() > kRemembered) m_sent.pop_front();
}

bool CRconChallengeRenewal::Refused(int64_t nowMs) {
  ++m_refusals;
  if (m_pending) return false;
  m_pending = true;
  m_startedMs = nowMs;
  return true;
}

CRconChallengeRenewal::Outcome CRconChallengeRenewal::ChallengeArrived() {
  Outcome out;
  if (!m_pending) return out;
  // The server refuses a run of the latest commands: one refusal each.
  const size_t refused = m_refusals < m_sent.size() ? m_refusals : m_sent.size();
  for (size_t i = m_sent.size() - refused; i < m_sent.size(); ++i) {
    if (m_sent[i].retried) out.refusedAgain = true;
    Command c = m_sent[i];
    c.retried = true;
    out.send.push_back(std::move(c));
  }
  for (Command& c : m_held) out.send.push_back(std::move(c));
  Clear();
  if (out.refusedAgain) {
    out.send.clear();
    return out;
  }
  for (const Command& c : out.send) Sent(c);
  return out;
}

void CRconChallengeRenewal::Clear() {
  m_sent.clear();
  m_held.clear();
  m_pending = false;
  m_refusals = 0;
  m_startedMs = 0;
}
