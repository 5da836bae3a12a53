#pragma once
// What the server options dialog does, without the dialog: the default
// plug-in keys, the working copies and the write-back on OK.
#include <cstdint>
#include <string>

#include "core/ServerHold.h"

class Prompt;

inline constexpr const char* kDefaultAdminModKey = "eq-tqjk";
inline constexpr const char* kDefaultClanModKey = "_ki_jo";
// OK pressed after the server left the list.
inline constexpr const char* kServerOptionsLeftNotice = "The server left the list meanwhile: its options were not saved.";

class CServerOptionsLogic {
 public:
  // Writes the default keys into the held record when its keys are empty
  // (they stay there even when the dialog is cancelled), then takes the copies.
  // `notice`, when given, is told when OK finds the server gone; a caller
  // that reports the end of its own flow passes none.
  CServerOptionsLogic(const ServerHold& server, bool rconEnabled, bool needsPassword, Prompt* notice = nullptr);

  bool RconEnabled() const { return m_rconEnabled; }
  bool NeedsPassword() const { return m_needsPassword; }

  // OK: a default key without its password becomes empty; every copy goes
  // back into the record (slots as a signed byte, 0 = "Don't overwrite"); the
  // full flag is recomputed when the server has answered an info request.
  // False, and nothing is written, when the server left the list while the
  // dialog was open (the tick goes on meanwhile); the notice says so.
  bool Accept();

  std::string joinPassword;
  bool publicPassword = false;
  std::string adminModKey;
  std::string adminModPassword;
  std::string clanModPassword;
  std::string rconPassword;
  std::string clanModKey;
  std::string alias;
  int slotOverride = 0;  // 0-32

 private:
  ServerHold m_server;
  bool m_rconEnabled;
  bool m_needsPassword;
  Prompt* m_notice;
};
