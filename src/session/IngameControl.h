#pragma once
// Control of orv from inside a running game. The game prints marker lines
// ("ORV_INGAME_CTRL_" + a command) and dumps its console to a file in its
// config folder; the poll reads the last marker and answers with console
// commands written to "orv_out.cfg", which the game runs when orv presses the
// bound function key in the game window.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WindowSystem.h"

class CHttpDownloader;
class CSettingsRecord;
class CWonIDDatabase;
class DesktopMessaging;
class HttpClient;

inline constexpr const char* kIngameMarker = "ORV_INGAME_CTRL_";
inline constexpr const char* kIngameAnswerFile = "orv_out.cfg";
inline constexpr const char* kConsoleDumpFile = "condump000.txt";
inline constexpr const char* kGameWindowClass = "Half-Life";

// One command of the marker lines. A state of 0 with a key is a music key;
// kFirstStage asks the game for a second dump (`request`).
struct IngameCommand {
  const char* word;
  int state;
  int winampKey;
  const char* notice;   // P
  const char* request;  // Q of the first stage
};
inline constexpr int kFirstStage = 17;
const IngameCommand* FindIngameCommand(std::string_view word);

struct IngameSeams {
  CSettingsRecord& settings;
  WindowSystem& windows;          // the game window and its key
  DesktopMessaging& messaging;    // the music player's window
  HttpClient& http;               // the online cheater lookup
  // The player database (it may come later than the poll); none: look-ups
  // find nothing, adds do nothing.
  std::function<CWonIDDatabase*()> database;
  std::function<void(int ms)> sleep;  // the fixed pauses; null: real sleep
  // A failed lookup's message for the user (shown by the window, never by
  // the download's worker). Null: dropped.
  std::function<void(const std::string&)> notice;
};

// The game's window: the top-level window of class "Half-Life"; 0 when none.
WindowId FindGameWindow(WindowSystem& windows);
// Writes the script to folder + "orv_out.cfg" and presses F1 + `keyIndex` in
// the game window. 0 when written and pressed, 1 otherwise (no game window,
// not focused, a key index outside 0-11, or the file not written).
int SendIngameScript(WindowSystem& windows, const std::string& folder, const std::string& script, int keyIndex);

class CIngameControl {
 public:
  explicit CIngameControl(IngameSeams seams);
  ~CIngameControl();
  CIngameControl(const CIngameControl&) = delete;
  CIngameControl& operator=(const CIngameControl&) = delete;

  // One poll; the tick calls it every 500 ms while a game runs.
  void PollIngameControl();
  // The answer to one console dump, as the poll sends it; "" when the dump
  // asks for nothing. Look-ups, adds and the start of an online lookup
  // happen here.
  std::string AnswerConsoleDump(const std::string& dump);
  // The game has ended: a running online lookup stops (its partial reply
  // is removed) and nobody is answered.
  void StopBlacklistQuery();

  // The poll's state for the whole run.
  WindowId winampWnd = 0;
  int winampSearchCount = 3;
  int winampTitleCount = 0;
  std::string lastWinampTitle;
  int blacklistQueryKind = -1;  // 6 private, 7 public query running, -1 none
  std::vector<std::string> blacklistNames;
  std::vector<uint32_t> blacklistIds;
  std::unique_ptr<CHttpDownloader> downloader;

 private:
  struct Answer {
    std::string notice;   // P
    std::string request;  // Q
  };
  void FindWinamp();
  bool CheckWinampTitle();
  bool FinishBlacklistQuery();
  void WinampAction(int state, int key, Answer& a);
  void PlayerLookup(int state, std::string collected, Answer& a);
  void StartBlacklistQuery(int state, Answer& a);
  void Send(const std::string& script);
  void Sleep(int ms);

  IngameSeams m_s;
};

// The music player's title without " - Winamp" (or "Winamp") and what
// follows; and the same without its play state, for comparisons.
std::string WinampShownTitle(const std::string& windowTitle);
std::string WinampComparableTitle(const std::string& shownTitle);
