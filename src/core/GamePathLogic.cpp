#include "core/GamePathLogic.h"

#include <algorithm>

#include "base/AsciiCase.h"
#include "core/SettingsRecord.h"
#include "platform/Prompt.h"

namespace {

bool LessIgnoringCase(const std::string& a, const std::string& b) { return CompareIgnoringAsciiCase(a, b) < 0; }

}  // namespace

CGamePathLogic::CGamePathLogic(CSettingsRecord& settings, Prompt& prompt, int mode)
    : m_settings(settings), m_prompt(prompt), m_mode(mode) {}

std::vector<GamePathItem> CGamePathLogic::Items() const {
  std::vector<GamePathItem> items;
  const ModTable& mods = m_settings.m_modTable;
  for (int i = 0; i < mods.count && i < ModTable::kSize; ++i) {
    std::string path, dir;
    if (m_mode == 0 && m_settings.FindModLaunchEntry(mods.dirs[i], path, dir) != -1) continue;
    items.push_back({mods.dirs[i] + " (" + mods.descriptions[i] + ")", i});
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const GamePathItem& a, const GamePathItem& b) { return LessIgnoringCase(a.text, b.text); });
  return items;
}

int CGamePathLogic::FindItemStartingWith(const std::vector<GamePathItem>& items, const std::string& text) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].text.compare(0, text.size(), text) == 0) return static_cast<int>(i);
  return -1;
}

int CGamePathLogic::InitialSelection(const std::vector<GamePathItem>& items) const {
  return m_mode == 1 ? FindItemStartingWith(items, modDir) : -1;
}

void CGamePathLogic::ChooseItem(const GamePathItem& item) {
  if (m_mode != 0) return;
  const ModTable& mods = m_settings.m_modTable;
  if (item.modIndex >= 0 && item.modIndex < mods.count) modDir = mods.dirs[item.modIndex];
}

void CGamePathLogic::ProgramChosen(const std::string& path) {
  programPath = path;
  const size_t slash = path.find_last_of('/');
  workingDir = slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

std::string CGamePathLogic::AddNewMod() {
  std::string entered;
  if (m_settings.m_modTable.count < ModTable::kMaxEntries) {
    if (auto text = m_prompt.AskValue("Add a new (unknown) Mod", "Please enter the Mod's Dir :", "")) {
      entered = *text;
      m_settings.AddMod(entered, "UserDefined");
    }
  }
  return entered;
}

bool CGamePathLogic::Accept() {
  if (programPath.empty()) {
    m_prompt.Message("Please enter an Path!!", "orv", PromptIcon::None);
    return false;
  }
  if (workingDir.empty()) {
    m_prompt.Message("Please enter a working directory!!", "orv", PromptIcon::None);
    return false;
  }
  return true;
}
