#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WindowSystem.h"  // WindowId

// Messages to other desktop programs that run beside us: IRC clients (their
// channel windows and the shared "mIRC" command block), and further clients
// added as they are needed.
//
// The logic builds the exact messages those clients expect (window classes,
// message numbers, block contents); this seam only finds the windows and
// carries the messages. Tests pass an in-memory fake that supplies windows
// and records every message. The Linux back-end finds no such client: no
// windows, every window gone, messages answered with 0. Its command block is
// a plain buffer nobody reads, so the logic's size rules still apply.
//
// IRC clients, as the logic sees them:
// - mIRC and gIRC main windows are top-level windows of the classes "mirc",
//   "mIRC", "mIRC32" or "mirc32"; their child windows are the status window
//   ("mIRC_Status" or "status") and the channel windows ("channel" or
//   "mIRC_Channel"). A command is written into the command block (with its
//   terminating zero), then kMircCommand (wParam kMircBlockParam, lParam 0)
//   is sent to the window it concerns; kMircEvaluate makes the client write
//   the value of the identifier in the block back into the block.
// - Trillian windows are top-level windows of class "icoCNelIRC"; text is
//   typed into their channel input window as one kWmChar per byte.

struct DesktopWindow {
  WindowId id = 0;
  std::string className;
  std::string title;  // bytes as the client gives them
  int controlId = 0;  // a child window's id inside its dialog
  int width = 0;      // client area
  int height = 0;
};

// Window messages the clients understand.
constexpr uint32_t kWmChar = 0x0102;
constexpr uint32_t kWmUser = 0x0400;
constexpr uint32_t kMircCommand = kWmUser + 200;   // run the command in the block
constexpr uint32_t kMircEvaluate = kWmUser + 201;  // evaluate the identifier in the block
constexpr uintptr_t kMircBlockParam = 5;           // wParam: "the block is the mapping"
// Messengers and music players.
constexpr uint32_t kWmClose = 0x0010;
constexpr uint32_t kWmKeyDown = 0x0100;
constexpr uint32_t kWmKeyUp = 0x0101;
constexpr uint32_t kWmCommand = 0x0111;
constexpr uint32_t kWmSysCommand = 0x0112;
constexpr uint32_t kWmLButtonDown = 0x0201;
constexpr uint32_t kWmLButtonUp = 0x0202;
constexpr uintptr_t kScMinimize = 0xF020;
constexpr uintptr_t kIdOk = 1;
constexpr uintptr_t kIdCancel = 2;
constexpr uintptr_t kVkReturn = 0x0D;
constexpr uintptr_t kVkSpace = 0x20;
constexpr uintptr_t kVkUp = 0x26;
constexpr uintptr_t kVkRight = 0x27;
constexpr uintptr_t kVkDown = 0x28;
// The music player's play-state question (kWmUser, lParam): 1 playing, 3 paused.
constexpr intptr_t kWinampIpcIsPlaying = 104;

// The instant messenger's status object (its programming interface, where
// the messenger has one).
class MessengerApi {
 public:
  virtual ~MessengerApi() = default;
  virtual bool GetStatus(int& status) = 0;
  virtual bool SetStatus(int status) = 0;
};

class DesktopMessaging {
 public:
  virtual ~DesktopMessaging() = default;

  // Top-level windows in enumeration order; children of one window.
  virtual std::vector<DesktopWindow> TopLevelWindows() = 0;
  virtual std::vector<DesktopWindow> ChildWindows(WindowId parent) = 0;
  // The channel input window inside a Trillian window; 0 when it has none.
  virtual WindowId TrillianInputWindow(WindowId trillianWindow) = 0;
  // False once the window has been closed (and for 0).
  virtual bool IsWindow(WindowId window) = 0;

  // The shared command block of mIRC and gIRC: kMircBlockSize bytes, the
  // text ended by a zero byte.
  static constexpr std::size_t kMircBlockSize = 4096;
  virtual bool HasMircBlock() = 0;
  // Copies text and its terminating zero into the block. False, with the
  // block unchanged, when there is no block or the text does not fit (a text
  // is never cut: a cut command could mean something else).
  virtual bool WriteMircBlock(std::string_view text) = 0;
  // The block's text up to its first zero byte; "" without a block.
  virtual std::string ReadMircBlock() = 0;

  // Sends a message and waits for the window to handle it; the window's
  // answer, 0 when there is no such window.
  virtual intptr_t SendWindowMessage(WindowId window, uint32_t message, uintptr_t wParam,
                                     intptr_t lParam) = 0;
  // Queues a message without waiting; false when there is no such window.
  virtual bool PostWindowMessage(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return false;
  }
  // A window's title or a control's text, and setting a control's text.
  virtual std::string WindowText(WindowId window) { return {}; }
  virtual bool SetWindowText(WindowId window, std::string_view text) { return false; }
  // The messenger's status object; none when it does not run.
  virtual std::unique_ptr<MessengerApi> CreateMessengerApi() { return nullptr; }

  // One action on other programs (a join's music and messenger changes):
  // the back-end may hold state for its length (see DesktopAction).
  virtual void BeginAction() {}
  virtual void EndAction() {}
};

// Marks one action for its scope; actions nest.
class DesktopAction {
 public:
  explicit DesktopAction(DesktopMessaging& messaging) : m_messaging(messaging) { m_messaging.BeginAction(); }
  ~DesktopAction() { m_messaging.EndAction(); }
  DesktopAction(const DesktopAction&) = delete;
  DesktopAction& operator=(const DesktopAction&) = delete;

 private:
  DesktopMessaging& m_messaging;
};

// The Linux back-end (see above). Music players are the exception: a player
// on the session bus (MPRIS) shows as the music player's main window, class
// "Winamp v2.x", and understands its commands, keys and state question.
// Within an action a player that failed to answer is gone, and the volume
// steps are applied together at the action's end.
std::unique_ptr<DesktopMessaging> MakeLinuxDesktopMessaging();
class MusicPlayers;
std::unique_ptr<DesktopMessaging> MakeLinuxDesktopMessaging(std::unique_ptr<MusicPlayers> players);
