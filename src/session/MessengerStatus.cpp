#include "session/MessengerStatus.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "core/ServerRecord.h"
#include "core/SettingsRecord.h"
#include "platform/DesktopMessaging.h"
#include "platform/ProcessHelper.h"
#include "session/LaunchRules.h"
#include "session/WinampControl.h"

namespace {

constexpr int kDialogLooks = 120;
constexpr int kDialogPauseMs = 25;
constexpr size_t kMessageLimit = 499;
constexpr const char* kBuddyListClasses[] = {"YahooBuddyMain", "MSBLClass", "_Oscar_BuddyListWin"};
constexpr const char* kAimAwayName = "ORV AIM away message";

// Bits of "ICQ_Enable".
constexpr int kIcq = 1, kMsn = 2, kTrillian = 4, kAim = 8, kYahoo = 16, kMiranda = 32;

struct StateRow {
  uintptr_t icqCommand;
  const char* icqDialog;
  uintptr_t mirandaCommand;
  const char* mirandaDialog;
};
constexpr StateRow kStates[] = {
    {7220, nullptr, 40072, nullptr},
    {6291, "Change/Confirm \"Free For Chat\" Message", 40077, nullptr},
    {7222, "Change / Confirm Away Message", 40073, "Change Away Message"},
    {6258, "Change/Confirm N/A Message", 40075, "Change NA Message"},
    {6257, "Change / Confirm Occupied Message", 40076, "Change Occupied Message"},
    {7223, "Change/Confirm DND Message", 40074, "Change DND Message"},
    {7224, nullptr, 40078, nullptr},  // 6 and any other
};

struct MsnStatus {
  int index;
  int code;
  int menuPosition;
};
constexpr MsnStatus kMsnStatuses[] = {
    {0, 2, 1}, {1, 10, 2}, {2, 14, 3}, {3, 34, 4}, {4, 50, 5}, {5, 66, 6}, {6, 6, 7},
};

bool SameNoCase(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

intptr_t Point(int x, int y) { return static_cast<intptr_t>((static_cast<uint32_t>(y) << 16) | (x & 0xFFFF)); }

}  // namespace

struct CMessengerStatus::MenuMessenger {
  bool icq;
  int notFound, noDialog, noEdit;
};

int MsnStatusCode(int index) {
  for (const MsnStatus& s : kMsnStatuses)
    if (s.index == index && index != 0) return s.code;
  return 2;
}

std::string MessengerAwayText(const CSettingsRecord& s, const ServerRecord& r) {
  std::string templ = r.passwordMark != 'p' ? s.m_ICQ_MessagePublic
                      : r.publicPassword    ? s.m_ICQ_MessagePublicPW
                                            : s.m_ICQ_MessagePW;
  // Escaped line breaks of the template become real ones first, so that no
  // inserted value is ever read as one.
  for (size_t p = templ.find("\\r\\n"); p != std::string::npos; p = templ.find("\\r\\n", p + 2))
    templ.replace(p, 4, "\r\n");
  return ExpandToolPlaceholders(templ, &r);
}

CMessengerStatus::CMessengerStatus(MessengerSeams seams) : m_s(std::move(seams)) {}

void CMessengerStatus::Sleep(int ms) {
  if (m_s.sleep) m_s.sleep(ms);
  else std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void CMessengerStatus::Post(WindowId w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  m_s.messaging.PostWindowMessage(w, message, wParam, lParam);
}

void CMessengerStatus::Click(WindowId w, int x, int y, bool press, bool release) {
  if (press) Post(w, kWmLButtonDown, 1, Point(x, y));
  if (release) Post(w, kWmLButtonUp, 0, Point(x, y));
}

WindowId CMessengerStatus::FindTopLevel(const char* className, const char* title) {
  for (const DesktopWindow& w : m_s.messaging.TopLevelWindows())
    if ((!className || w.className == className) && (!title || w.title == title)) return w.id;
  return 0;
}

WindowId CMessengerStatus::WaitForDialog(const char* className, const char* title) {
  for (int look = 0; look < kDialogLooks; ++look) {
    if (WindowId w = FindTopLevel(className, title)) return w;
    Sleep(kDialogPauseMs);
  }
  return 0;
}

WindowId CMessengerStatus::FindDescendant(WindowId parent, int controlId) {
  for (const DesktopWindow& child : m_s.messaging.ChildWindows(parent)) {
    if (child.controlId == controlId) return child.id;
    if (WindowId deeper = FindDescendant(child.id, controlId)) return deeper;
  }
  return 0;
}

// --- ICQ and Miranda ---------------------------------------------------------------

int CMessengerStatus::SetMenuMessengerStatus(const MenuMessenger& m, WindowId main, const std::string& text,
                                             bool starting) {
  const CSettingsRecord& s = m_s.settings;
  const int state = starting ? s.m_ICQ_Status : s.m_ICQ_Status2;
  if (state < 0) return 1;
  if (!main) return m.notFound;
  const StateRow& row = kStates[state > 6 ? 6 : state];
  Post(main, kWmCommand, m.icq ? row.icqCommand : row.mirandaCommand, 0);
  const char* dialogTitle = m.icq ? row.icqDialog : row.mirandaDialog;
  if (!dialogTitle) return 1;
  const WindowId dialog = WaitForDialog(nullptr, dialogTitle);
  if (!dialog) return m.noDialog;
  if (s.m_ICQ_set_message) {
    const int editId = !m.icq ? 1008 : state == 1 ? 1543 : 1237;
    const WindowId edit = FindDescendant(dialog, editId);
    if (!edit) return m.noEdit;
    std::string& saved = m_s.settings.m_savedAwayMessage;
    if (starting) {
      saved = m_s.messaging.WindowText(edit).substr(0, kMessageLimit);
      m_s.messaging.SetWindowText(edit, text.substr(0, kMessageLimit));
    } else {
      m_s.messaging.SetWindowText(edit, saved.find("Message provided by") != std::string::npos ? " " : saved);
    }
  }
  m_s.messaging.SendWindowMessage(dialog, kWmCommand, kIdOk, 1708);
  return 1;
}

int CMessengerStatus::SetIcqStatus(const std::string& text, bool starting) {
  if ((starting ? m_s.settings.m_ICQ_Status : m_s.settings.m_ICQ_Status2) < 0) return 1;
  WindowId icq = 0;
  if (m_s.findIcqWindow) {
    icq = m_s.findIcqWindow();
  } else {
    CProcessHelper helper(m_s.processes, m_s.windows, nullptr);
    icq = helper.FindIcqWindow();
  }
  return SetMenuMessengerStatus({true, -400, -401, -402}, icq, text, starting);
}

int CMessengerStatus::SetMirandaStatus(const std::string& text, bool starting) {
  return SetMenuMessengerStatus({false, -800, -801, -802}, FindTopLevel("Miranda", nullptr), text, starting);
}

// --- Yahoo! Messenger and AIM ------------------------------------------------------

int CMessengerStatus::SetYahooStatus(int state) {
  uintptr_t command = 0;
  if (state >= 0 && state <= 9) command = 376 + static_cast<uintptr_t>(state);
  else if (state == 10) command = 32926;
  else return -600;
  const WindowId w = FindTopLevel("YahooBuddyMain", nullptr);
  if (!w) return -601;
  Post(w, kWmCommand, command, 0);
  return 1;
}

int CMessengerStatus::SetAimAwayMessage(const std::string& text, bool starting) {
  if (!starting) {
    const WindowId dialog = FindTopLevel("#32770", kAimAwayName);
    if (!dialog) return -504;
    const WindowId cancel = FindDescendant(dialog, 2);
    if (!cancel) return -505;
    m_s.messaging.SendWindowMessage(dialog, kWmCommand, kIdCancel, static_cast<intptr_t>(cancel));
    return 1;
  }
  const WindowId list = FindTopLevel("_Oscar_BuddyListWin", nullptr);
  if (!list) return -500;
  Post(list, kWmCommand, 24000, 0);
  const WindowId dialog = WaitForDialog("#32770", "Edit Away Message");
  if (!dialog) return -501;
  const WindowId name = FindDescendant(dialog, 1001);
  if (!name) return -502;
  m_s.messaging.SetWindowText(name, kAimAwayName);
  const WindowId body = FindDescendant(dialog, 0);
  if (!body) return -503;
  m_s.messaging.SetWindowText(body, text.substr(0, kMessageLimit));
  m_s.messaging.SendWindowMessage(dialog, kWmCommand, 421, static_cast<intptr_t>(FindDescendant(dialog, 421)));
  return 1;
}

// --- Trillian ------------------------------------------------------------------------

int CMessengerStatus::TrillianSiblings(std::vector<DesktopWindow>& siblings, int noWindow, int noControl,
                                       int noSibling) {
  const WindowId main = FindTopLevel(nullptr, "Trillian");
  if (!main) return noWindow;
  // The control's parent holds it among its siblings.
  std::function<bool(WindowId)> walk = [&](WindowId parent) {
    const std::vector<DesktopWindow> children = m_s.messaging.ChildWindows(parent);
    for (size_t i = 0; i < children.size(); ++i) {
      if (children[i].controlId == 5001) {
        siblings.assign(children.begin() + static_cast<std::ptrdiff_t>(i) + 1, children.end());
        return true;
      }
      if (walk(children[i].id)) return true;
    }
    return false;
  };
  if (!walk(main)) return noControl;
  return siblings.empty() ? noSibling : 1;
}

int CMessengerStatus::SetTrillianAwayMessage(const std::string& text) {
  std::vector<DesktopWindow> siblings;
  if (int rc = TrillianSiblings(siblings, -25, -26, -28); rc != 1) return rc;
  int number = 0;
  for (const DesktopWindow& w : siblings) {
    if (!SameNoCase(w.title, "Trillian child control")) continue;
    const int n = number++;
    if (n != 1 && n != 2 && n != 9) continue;
    Click(w.id, w.width / 2, w.height / 2, true, false);
    for (uintptr_t key : {kVkDown, kVkDown, kVkRight, kVkReturn}) Post(w.id, kWmKeyDown, key, 0);
    Sleep(150);
    const WindowId dialog = FindTopLevel(nullptr, "Add Away Message");
    if (!dialog) continue;
    if (WindowId edit = FindDescendant(dialog, 1043)) m_s.messaging.SetWindowText(edit, text);
    if (WindowId box = FindDescendant(dialog, 1046)) {
      Post(box, kWmKeyDown, kVkSpace, 0);
      Post(box, kWmKeyUp, kVkSpace, 0);
    }
    if (WindowId ok = FindDescendant(dialog, 1047)) Click(ok, 9, 12, true, true);
    return 1;
  }
  return -29;
}

int CMessengerStatus::ClearTrillianAwayMessage() {
  std::vector<DesktopWindow> siblings;
  if (int rc = TrillianSiblings(siblings, -30, -31, -33); rc != 1) return rc;
  int number = 0;
  bool clicked = false;
  for (const DesktopWindow& w : siblings) {
    if (!SameNoCase(w.title, "Trillian child control")) continue;
    const int n = number++;
    if (n != 1 && n != 2 && n != 9) continue;
    Click(w.id, w.width / 2, w.height / 2, true, false);
    for (uintptr_t key : {kVkDown, kVkDown, kVkRight, kVkUp, kVkReturn}) Post(w.id, kWmKeyDown, key, 0);
    Click(w.id, w.width / 2, w.height / 2, false, true);
    clicked = true;
  }
  return clicked ? 1 : -34;
}

int CMessengerStatus::SetTrillianStatus(int state) {
  std::vector<DesktopWindow> siblings;
  if (int rc = TrillianSiblings(siblings, -40, -41, -42); rc != 1) return rc;
  bool found = false;
  for (const DesktopWindow& w : siblings) {
    if (!SameNoCase(w.title, "iconholder")) continue;
    found = true;
    Click(w.id, w.width * 3 / 10, w.height / 2, true, false);  // 1.5 fifths of the width
    Sleep(100);
    for (uintptr_t key : {kVkUp, kVkUp, kVkUp, kVkRight}) Post(w.id, kWmKeyDown, key, 0);
    Sleep(100);
    for (int i = 0; i < state && i < 6; ++i) Post(w.id, kWmKeyDown, kVkDown, 0);
    Post(w.id, kWmKeyDown, kVkReturn, 0);
  }
  return found ? 1 : -43;
}

// --- MSN Messenger -------------------------------------------------------------------

int CMessengerStatus::SetMsnStatus(int code, int* saved) {
  std::unique_ptr<MessengerApi> api = m_s.messaging.CreateMessengerApi();
  if (!api) return -200;
  if (saved && !api->GetStatus(*saved)) return -201;
  api->SetStatus(code);
  return 1;
}

int CMessengerStatus::SetMsnAwayMessage(int code, const std::string& text, int* saved) {
  if (code != 10 && code != 34) return SetMsnStatus(code, saved);
  std::unique_ptr<MessengerApi> api = m_s.messaging.CreateMessengerApi();
  if (!api) return -202;
  if (saved && !api->GetStatus(*saved)) return -203;
  const WindowId list = FindTopLevel("MSBLClass", nullptr);
  if (!list) return -204;
  if (!FindDescendant(list, 30008)) return -205;
  const WindowId area = FindDescendant(list, 30009);
  if (!area) return -206;
  const WindowId status = FindDescendant(area, 0);
  if (!status) return -207;
  m_s.messaging.SendWindowMessage(status, kWmLButtonDown, 1, Point(64, 9));
  m_s.messaging.SendWindowMessage(status, kWmLButtonUp, 0, Point(64, 9));
  const WindowId menu = FindDescendant(list, 30002);
  if (!menu) return -208;
  int position = 1;
  for (const MsnStatus& s : kMsnStatuses)
    if (s.code == code) position = s.menuPosition;
  for (int i = 0; i < position; ++i) {
    Post(menu, kWmKeyDown, kVkDown, 0);
    Post(menu, kWmKeyUp, kVkDown, 0);
  }
  Post(menu, kWmKeyDown, kVkReturn, 0);
  Post(menu, kWmKeyUp, kVkReturn, 0);
  WindowId plus = 0;
  for (int pause : {100, 200, 300, 500}) {
    Sleep(pause);
    if ((plus = FindTopLevel(nullptr, "Plus! - Away/Busy Options"))) break;
  }
  if (!plus) return -210;
  Sleep(100);
  if (WindowId tabs = FindDescendant(plus, 1077)) {
    Post(tabs, kWmKeyDown, kVkRight, 0);
    Post(tabs, kWmKeyUp, kVkRight, 0);
  }
  if (WindowId edit = FindDescendant(plus, 1074)) m_s.messaging.SetWindowText(edit, text);
  Post(plus, kWmKeyDown, kVkReturn, 0);
  return 1;
}

// --- the entry points ------------------------------------------------------------------

void CMessengerStatus::MinimizeMessengers(bool hide) {
  if (m_s.settings.m_ICQ_minimize != 1) return;
  CProcessHelper helper(m_s.processes, m_s.windows, nullptr);
  if (hide) helper.ShowProcessWindowByName("icq.exe", true, 2);
  helper.ShowProcessWindowByName("trillian.exe", hide, 0);
  if (!hide) return;
  for (const char* cls : kBuddyListClasses)
    if (WindowId w = FindTopLevel(cls, nullptr)) Post(w, kWmSysCommand, kScMinimize, 0);
}

int CMessengerStatus::ApplyMessengerStatus(const ServerRecord* record, int starting) {
  // One action: a music player that does not answer costs it one time-out.
  const DesktopAction scope(m_s.messaging);
  CSettingsRecord& s = m_s.settings;
  if (s.m_ICQ_minimize == 2) {
    CProcessHelper helper(m_s.processes, m_s.windows, nullptr);
    helper.CloseProcessByName("icq.exe");
    helper.CloseProcessByName("trillian.exe");
    for (const char* cls : kBuddyListClasses)
      if (WindowId w = FindTopLevel(cls, nullptr)) Post(w, kWmClose, 0, 0);
    return -10;
  }
  if (s.m_IM_invisible) {
    MinimizeMessengers(starting != 0);
    return 1;
  }
  std::string text;
  if (starting) {
    ControlWinamp(m_s.messaging, s.m_joinWinAmpAction);
    if (record) text = MessengerAwayText(s, *record);
  } else {
    ControlWinamp(m_s.messaging, -s.m_joinWinAmpAction);
  }
  int result = 1;
  const int enabled = s.m_ICQ_Enable;
  if (enabled & kAim) result = SetAimAwayMessage(text, starting != 0);
  if (enabled & kYahoo) {
    const int state = starting ? s.m_ICQ_Yahoo_state : s.m_ICQ_Yahoo_stateBack;
    if (state >= 0) result = SetYahooStatus(state);
  }
  if (enabled & kIcq) result = SetIcqStatus(text, starting != 0);
  if (enabled & kMiranda) result = SetMirandaStatus(text, starting != 0);
  if (starting) {
    if (enabled & kTrillian) {
      if (s.m_ICQ_set_message) SetTrillianAwayMessage(text);
      const int rc = SetTrillianStatus(s.m_ICQ_Status);
      if (result >= 1) result = rc;
    }
    if (enabled & kMsn) {
      const int code = MsnStatusCode(s.m_ICQ_MSNStatus);
      result = s.m_ICQ_set_message ? SetMsnAwayMessage(code, text, &s.m_savedMsnStatus)
                                   : SetMsnStatus(code, &s.m_savedMsnStatus);
    }
  } else {
    if (enabled & kTrillian) {
      if (s.m_ICQ_set_message) ClearTrillianAwayMessage();
      if (s.m_ICQ_Status2 >= 0) {
        const int rc = SetTrillianStatus(s.m_ICQ_Status2);
        if (result >= 1) result = rc;
      }
    }
    if ((enabled & kMsn) && s.m_ICQ_Status2 >= 0) result = SetMsnStatus(s.m_savedMsnStatus, nullptr);
  }
  MinimizeMessengers(starting != 0);
  return result;
}
