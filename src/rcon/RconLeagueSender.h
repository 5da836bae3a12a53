#pragma once
// League commands through the main rcon socket: the texts go out as they
// stand, with the command echo (which never shows the password).
#include "core/LeagueSet.h"
#include "rcon/RconSocket.h"

class CRconLeagueSender final : public RconTextSender {
 public:
  explicit CRconLeagueSender(CRconSocket& socket) : m_socket(socket) {}
  bool SendRconText(const std::string& text) override {
    return m_socket.SendCommand(text, true) == CRconSocket::SendResult::Sent;
  }

 private:
  CRconSocket& m_socket;
};

// Sends league `league` (all its settings, or only `variable`) with the
// socket's challenge and password.
inline LeagueSendResult SendLeagueOverRcon(const CLeagueSet& leagues, CRconSocket& socket, int league,
                                           const std::string& variable) {
  CRconLeagueSender sender(socket);
  return leagues.ApplyLeague(&sender, socket.challenge, socket.password, league, variable);
}
