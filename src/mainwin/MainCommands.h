#pragma once
// Command handlers of the main window that need no toolkit: Stop and the
// checks of "Set parameters". The window supplies the few outside steps.
#include <functional>
#include <string>

#include "rcon/RconTypes.h"

class CServerManager;
class CSettingsRecord;
class SessionSideActions;
struct ServerRecord;

// Stop (Esc): a fetch stops, a ping pass waits for its last answers, the
// free-slot wait gives back the saved ping settings and the filter controls,
// a running game is left (normal priority, tracker counter 0 and status 'B',
// messenger status undone, banner stopped, an online lookup stopped; its
// files go once it has ended). Nothing in other states.
void RunStopCommand(CServerManager& manager, CSettingsRecord& settings, SessionSideActions& side,
                    const std::function<void()>& enableFilterControls);

// "Set parameters": the dialog's title is the host name, or address:port.
std::string ServerParametersTitle(const ServerRecord& record);
// The rcon section is connected to this server: same address (any case),
// same port, and a session state other than 0, 1 and 17.
bool RconConnectedTo(const std::string& peerAddress, int peerPort, RconSessionState state,
                     const ServerRecord& record);
// After OK: the General page takes the record's rcon password when not
// connected to it, the rcon section or rcon-only view is shown ("view" bits
// 0x22) and the session is not connected (state 1).
bool TakesRconPassword(bool connectedToIt, int viewWord, RconSessionState state);
