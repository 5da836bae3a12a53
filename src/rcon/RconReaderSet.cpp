#include "rcon/RconReaderSet.h"

#include "rcon/RconControls.h"

void RconReaderSet::Set(Slot slot, RconPageReaders* readers) {
  m_slots[slot] = readers;
  if (readers) readers->session = session;
}

void RconReaderSet::Release(Slot slot, const RconPageReaders* readers) {
  if (m_slots[slot] == readers) m_slots[slot] = nullptr;
}

RconPageReaders& RconReaderSet::For(Slot slot) {
  m_own.session = session;
  if (RconPageReaders* r = m_slots[slot]) {
    r->session = session;
    return *r;
  }
  return m_own;
}

bool RconReaderSet::ReadVarReply(const std::string& text, bool logMessagesOnly) {
  return For(Vars).ReadVarReply(text, logMessagesOnly);
}
bool RconReaderSet::ReadStatusReply(const std::string& statusText) { return For(Players).ReadStatusReply(statusText); }
bool RconReaderSet::ReadUserReply(const std::string& text) { return For(Players).ReadUserReply(text); }
bool RconReaderSet::ReadMapsReply(const std::string& text, bool checkOnly) {
  return For(Maps).ReadMapsReply(text, checkOnly);
}
void RconReaderSet::ClearMapRows() { For(Maps).ClearMapRows(); }
void RconReaderSet::ClearBanRows() { For(Bans).ClearBanRows(); }
bool RconReaderSet::ReadBanReply(const std::string& text, bool countOnly) {
  return For(Bans).ReadBanReply(text, countOnly);
}
void RconReaderSet::AppendMapListText(const std::string& text, bool replace) {
  For(Maps).AppendMapListText(text, replace);
}
void RconReaderSet::SetPluginFlags(bool adminMod, bool clanMod) {
  ForEach([&](RconPageReaders& r) { r.SetPluginFlags(adminMod, clanMod); });
}
void RconReaderSet::ResetConnection() {
  ForEach([](RconPageReaders& r) { r.ResetConnection(); });
}
void RconReaderSet::FillControlInputs(RconControlInputs& in) const {
  ForEach([&](RconPageReaders& r) { r.FillControlInputs(in); });
}
void RconReaderSet::ConnectedTick() {
  ForEach([](RconPageReaders& r) { r.ConnectedTick(); });
}
