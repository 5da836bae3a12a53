#pragma once
#include <map>
#include <optional>
#include <string>

// Menu and toolbar state by command id, worked out by the logic and applied
// by the window: enabled, checked, a changed text and a toolbar image.
struct CommandState {
  bool enabled = true;
  bool checked = false;
  std::optional<std::string> text;
  std::optional<int> image;
};

class CommandStateTable {
 public:
  void Enable(int id, bool on) { m_states[id].enabled = on; }
  void Check(int id, bool on) { m_states[id].checked = on; }
  void SetText(int id, std::string text) { m_states[id].text = std::move(text); }
  void SetImage(int id, int image) { m_states[id].image = image; }
  const CommandState* Find(int id) const {
    auto it = m_states.find(id);
    return it == m_states.end() ? nullptr : &it->second;
  }
  bool IsEnabled(int id) const {
    const CommandState* s = Find(id);
    return !s || s->enabled;
  }
  bool IsChecked(int id) const {
    const CommandState* s = Find(id);
    return s && s->checked;
  }
  const std::map<int, CommandState>& All() const { return m_states; }

 private:
  std::map<int, CommandState> m_states;
};
