#pragma once
// The instant messengers' status around a game: away state and message
// naming the server when a game starts, minimised or quit messengers, and
// everything put back when it ends. Each messenger is driven the way its own
// program allows, by messages to its windows (DesktopMessaging); each driver
// gives 1 or its negative code, and the next one still runs.
#include <functional>
#include <string>

#include "platform/WindowSystem.h"

class CSettingsRecord;
class DesktopMessaging;
class ProcessSpawner;
struct DesktopWindow;
struct ServerRecord;

struct MessengerSeams {
  CSettingsRecord& settings;
  DesktopMessaging& messaging;
  ProcessSpawner& processes;  // closing, hiding and finding messengers by program name
  WindowSystem& windows;
  std::function<void(int ms)> sleep;  // the waits for dialogs; null: real sleep
  // ICQ's main window; null: the window of a running "icq.exe" titled with
  // digits alone (the user's number).
  std::function<WindowId()> findIcqWindow;
};

// The Messenger API's status value of an index of the MSN list.
int MsnStatusCode(int index);
// The away text for a join of `record`: the template chosen by the server's
// password, its placeholders filled in one pass (an inserted value is never
// expanded again) and escaped line breaks made real.
std::string MessengerAwayText(const CSettingsRecord& settings, const ServerRecord& record);

class CMessengerStatus {
 public:
  explicit CMessengerStatus(MessengerSeams seams);

  // `record` and 1 when a game starts, none and 0 when it ends. 1, -10 when
  // the messengers were quit, or the last driver's code.
  int ApplyMessengerStatus(const ServerRecord* record, int starting);
  void MinimizeMessengers(bool hide);

  int SetIcqStatus(const std::string& text, bool starting);
  int SetMirandaStatus(const std::string& text, bool starting);
  int SetYahooStatus(int state);
  int SetAimAwayMessage(const std::string& text, bool starting);
  int SetTrillianAwayMessage(const std::string& text);
  int ClearTrillianAwayMessage();
  int SetTrillianStatus(int state);
  int SetMsnStatus(int code, int* saved);
  int SetMsnAwayMessage(int code, const std::string& text, int* saved);

 private:
  struct MenuMessenger;
  int SetMenuMessengerStatus(const MenuMessenger& m, WindowId main, const std::string& text, bool starting);
  WindowId FindTopLevel(const char* className, const char* title);
  WindowId WaitForDialog(const char* className, const char* title);
  WindowId FindDescendant(WindowId parent, int controlId);
  // The "Trillian" window's control 5001 and the windows after it.
  int TrillianSiblings(std::vector<DesktopWindow>& siblings, int noWindow, int noControl, int noSibling);
  void Post(WindowId w, uint32_t message, uintptr_t wParam, intptr_t lParam);
  void Click(WindowId w, int x, int y, bool press, bool release);
  void Sleep(int ms);

  MessengerSeams m_s;
};
