#pragma once
#include <string>

class CRconSession;
struct RconControlInputs;

// The engine's answer to a variable query, "name" is "value": the name without
// surrounding blanks and the value as sent. False when the four quotes are not all there.
bool ReadVarAssignment(const std::string& text, std::string& name, std::string& value);

// The administration pages' side of the reply routing. Replies carry no tag
// saying what they answer; the session state does, and the routing hands each
// reply to the reader of the page that asked. A page issue overrides the
// readers it owns; the defaults recognise nothing, except what the connect
// sequence itself needs: the status header and the "mp_logmessages" value.
class RconPageReaders {
 public:
  virtual ~RconPageReaders() = default;

  // Variables (state 11; state 8 with `logMessagesOnly`). True when a value
  // was recognised. The default reads only "mp_logmessages" into the session.
  virtual bool ReadVarReply(const std::string& text, bool logMessagesOnly);
  // The collected status text (state 9). True when the player header was
  // found. The default only looks for the header.
  virtual bool ReadStatusReply(const std::string& statusText);
  // User information (state 15). True when it was a user reply.
  virtual bool ReadUserReply(const std::string& text) { return false; }
  // Map list (state 10, and further parts); with `checkOnly` nothing changes.
  virtual bool ReadMapsReply(const std::string& text, bool checkOnly) { return false; }
  // A new map list begins: the rows of the last one go.
  virtual void ClearMapRows() {}
  // Ban list (state 13, and further parts).
  virtual void ClearBanRows() {}
  virtual bool ReadBanReply(const std::string& text, bool countOnly) { return false; }

  // Plug-ins of the selected server, handed over on every state refresh.
  virtual void SetPluginFlags(bool adminMod, bool clanMod) {}
  // The pages' part of the connection reset (values, lists, player table).
  virtual void ResetConnection() {}
  // Selections and flags the enable rules need (rows selected, Fun Mode...).
  virtual void FillControlInputs(RconControlInputs&) const {}
  // Run by the tick in state 2 after the time-out step (the players refresh).
  virtual void ConnectedTick() {}
  // The map list / ban list as it grows over several replies.
  virtual void AppendMapListText(const std::string& text, bool replace) {}

  // Set by CRconSession::SetReaders.
  CRconSession* session = nullptr;
};
