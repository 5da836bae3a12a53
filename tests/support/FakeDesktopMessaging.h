#pragma once
// In-memory stand-in for the DesktopMessaging seam: a scripted tree of client
// windows, a command block, and a log of every message sent (with the block's
// text at the time for the IRC client messages).
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/DesktopMessaging.h"

class FakeDesktopMessaging final : public DesktopMessaging {
 public:
  struct Sent {
    WindowId window = 0;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    std::string block;  // the command block's text for kMircCommand and kMircEvaluate
    bool posted = false;
  };

  // Scripting the desktop.
  WindowId AddTopLevel(const std::string& className, const std::string& title) {
    WindowId id = nextId_++;
    top.push_back({id, className, title});
    return id;
  }
  WindowId AddChild(WindowId parent, const std::string& className, const std::string& title) {
    WindowId id = nextId_++;
    children[parent].push_back({id, className, title});
    return id;
  }
  // A mIRC main window with one channel window; returns the channel's window.
  WindowId AddMircChannel(const std::string& clientTitle, const std::string& channelTitle) {
    WindowId main = AddTopLevel("mIRC", clientTitle);
    return AddChild(main, "channel", channelTitle);
  }
  // A Trillian window with its input window; returns the input window.
  WindowId AddTrillianChannel(const std::string& title) {
    WindowId main = AddTopLevel("icoCNelIRC", title);
    WindowId input = nextId_++;
    trillianInput[main] = input;
    return input;
  }
  void CloseWindow(WindowId window) { closed.insert(window); }
  // A child control with its dialog id (and client size).
  WindowId AddControl(WindowId parent, int controlId, const std::string& title = "", int width = 0, int height = 0) {
    WindowId id = nextId_++;
    DesktopWindow w{id, "control", title};
    w.controlId = controlId;
    w.width = width;
    w.height = height;
    children[parent].push_back(w);
    return id;
  }
  // Every message as "post 12 0x111 7222 0" or "send ...", in order.
  std::vector<std::string> Log() const {
    std::vector<std::string> out;
    char text[128];
    for (const Sent& m : sent) {
      std::snprintf(text, sizeof text, "%s %llu 0x%x %llu %lld", m.posted ? "post" : "send",
                    static_cast<unsigned long long>(m.window), m.message, static_cast<unsigned long long>(m.wParam),
                    static_cast<long long>(m.lParam));
      out.push_back(text);
    }
    return out;
  }
  size_t Count(uint32_t message, uintptr_t wParam) const {
    return static_cast<size_t>(std::count_if(sent.begin(), sent.end(), [&](const Sent& m) {
      return m.message == message && m.wParam == wParam;
    }));
  }

  // What was sent.
  // The bytes typed into a window (its kWmChar messages).
  std::string Typed(WindowId window) const {
    std::string s;
    for (const Sent& m : sent)
      if (m.window == window && m.message == kWmChar) s += static_cast<char>(m.wParam);
    return s;
  }
  // The command block's texts of the kMircCommand messages sent to a window.
  std::vector<std::string> Commands(WindowId window) const {
    std::vector<std::string> out;
    for (const Sent& m : sent)
      if (m.window == window && m.message == kMircCommand) out.push_back(m.block);
    return out;
  }

  // The seam.
  std::vector<DesktopWindow> TopLevelWindows() override { return Alive(top); }
  std::vector<DesktopWindow> ChildWindows(WindowId parent) override {
    auto it = children.find(parent);
    return it == children.end() ? std::vector<DesktopWindow>{} : Alive(it->second);
  }
  WindowId TrillianInputWindow(WindowId window) override {
    auto it = trillianInput.find(window);
    return it == trillianInput.end() || closed.count(it->second) ? 0 : it->second;
  }
  bool IsWindow(WindowId window) override {
    return window != 0 && window < nextId_ && closed.count(window) == 0;
  }
  bool HasMircBlock() override { return hasBlock; }
  bool WriteMircBlock(std::string_view text) override {
    if (!hasBlock || text.size() + 1 > kMircBlockSize) return false;
    block.assign(text);
    return true;
  }
  std::string ReadMircBlock() override { return hasBlock ? block : std::string(); }
  intptr_t SendWindowMessage(WindowId window, uint32_t message, uintptr_t wParam,
                             intptr_t lParam) override {
    Sent m{window, message, wParam, lParam, {}, false};
    if (message == kMircCommand || message == kMircEvaluate) m.block = block;
    sent.push_back(m);
    if (onMessage) onMessage(m);
    if (!IsWindow(window)) return 0;
    if (auto it = answers.find({message, lParam}); it != answers.end()) return it->second;
    if (message == kMircEvaluate && hasBlock) {
      auto it = identifierValues.find(block);
      block = it == identifierValues.end() ? std::string() : it->second;
    }
    return 1;
  }

  bool PostWindowMessage(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    Sent m{window, message, wParam, lParam, {}, true};
    sent.push_back(m);
    if (onMessage) onMessage(m);
    return IsWindow(window);
  }
  std::string WindowText(WindowId window) override {
    if (auto it = texts.find(window); it != texts.end()) return it->second;
    for (const DesktopWindow& w : top)
      if (w.id == window) return w.title;
    return {};
  }
  bool SetWindowText(WindowId window, std::string_view text) override {
    textLog.push_back(std::to_string(window) + "=" + std::string(text));
    texts[window] = std::string(text);
    return IsWindow(window);
  }
  // The messenger's status object while `messengerRunning`.
  struct Api : MessengerApi {
    explicit Api(FakeDesktopMessaging& f) : fake(f) {}
    bool GetStatus(int& status) override {
      status = fake.messengerStatus;
      return true;
    }
    bool SetStatus(int status) override {
      fake.messengerStatus = status;
      fake.statusLog.push_back(status);
      return true;
    }
    FakeDesktopMessaging& fake;
  };
  std::unique_ptr<MessengerApi> CreateMessengerApi() override {
    return messengerRunning ? std::make_unique<Api>(*this) : nullptr;
  }

  // Scripted reactions to sent and posted messages (a dialog that opens).
  std::function<void(const Sent&)> onMessage;
  // Answers of sent messages besides the IRC ones: (message, lParam) -> answer.
  std::map<std::pair<uint32_t, intptr_t>, intptr_t> answers;
  std::map<WindowId, std::string> texts;
  std::vector<std::string> textLog;  // "window=text" of every SetWindowText
  bool messengerRunning = false;
  int messengerStatus = 2;
  std::vector<int> statusLog;

  std::vector<DesktopWindow> top;
  std::map<WindowId, std::vector<DesktopWindow>> children;
  std::map<WindowId, WindowId> trillianInput;
  std::set<WindowId> closed;
  bool hasBlock = true;
  std::string block;
  // Answers of kMircEvaluate: identifier -> value ("" when not listed).
  std::map<std::string, std::string> identifierValues;
  std::vector<Sent> sent;

 private:
  std::vector<DesktopWindow> Alive(const std::vector<DesktopWindow>& list) const {
    std::vector<DesktopWindow> out;
    std::copy_if(list.begin(), list.end(), std::back_inserter(out),
                 [&](const DesktopWindow& w) { return closed.count(w.id) == 0; });
    return out;
  }
  WindowId nextId_ = 100;
};
