#pragma once
#include <array>

#include "rcon/RconPageReaders.h"

// The readers of all pages at once. Each page owns the replies of its own
// kind and registers itself in its slot; calls for an empty slot go to the
// session's own readers (the connect sequence's status header and
// "mp_logmessages"). Calls every page takes part in (plug-in flags, the
// connection reset, the enable inputs, the tick) reach every filled slot.
class RconReaderSet final : public RconPageReaders {
 public:
  // Log first: the connection reset frees the events before the player rows they point at.
  enum Slot { Log, Vars, Players, Maps, Bans, AdminMod, SlotCount };

  RconReaderSet() = default;
  // A page leaving passes null (only when it still holds the slot).
  void Set(Slot slot, RconPageReaders* readers);
  void Release(Slot slot, const RconPageReaders* readers);
  RconPageReaders* Get(Slot slot) const { return m_slots[slot]; }

  bool ReadVarReply(const std::string& text, bool logMessagesOnly) override;
  bool ReadStatusReply(const std::string& statusText) override;
  bool ReadUserReply(const std::string& text) override;
  bool ReadMapsReply(const std::string& text, bool checkOnly) override;
  void ClearMapRows() override;
  void ClearBanRows() override;
  bool ReadBanReply(const std::string& text, bool countOnly) override;
  void SetPluginFlags(bool adminMod, bool clanMod) override;
  void ResetConnection() override;
  void FillControlInputs(RconControlInputs& in) const override;
  void ConnectedTick() override;
  void AppendMapListText(const std::string& text, bool replace) override;

 private:
  RconPageReaders& For(Slot slot);
  template <typename Fn>
  void ForEach(Fn fn) const {
    for (RconPageReaders* r : m_slots)
      if (r) fn(*r);
  }

  RconPageReaders m_own;
  std::array<RconPageReaders*, SlotCount> m_slots{};
};
