#pragma once
// What the game path dialog does, without the dialog: the mod list, the
// chosen mod, program and working folder, "Add new Mod...." and the checks
// on OK. The Qt dialog shows it; tests drive it directly.
#include <optional>
#include <string>
#include <vector>

class CSettingsRecord;
class Prompt;

struct GamePathItem {
  std::string text;  // "<dir> (<description>)"
  int modIndex = 0;  // index into the mod table
};

class CGamePathLogic {
 public:
  // mode 0: a new launch entry (only mods without one are offered); 1: change
  // the entry of `modDir` (the mod cannot be changed).
  CGamePathLogic(CSettingsRecord& settings, Prompt& prompt, int mode);

  int Mode() const { return m_mode; }
  bool ModChoiceEnabled() const { return m_mode == 0; }

  // The combo box items, sorted by text without case.
  std::vector<GamePathItem> Items() const;
  // Index into `items` of the first one that begins with `text`, -1 when none.
  static int FindItemStartingWith(const std::vector<GamePathItem>& items, const std::string& text);
  // The item to select when the dialog shows (mode 1: the entry's mod).
  int InitialSelection(const std::vector<GamePathItem>& items) const;

  // A combo item was chosen (mode 0 only).
  void ChooseItem(const GamePathItem& item);
  // A program was chosen in the file dialog: it and its folder.
  void ProgramChosen(const std::string& path);
  void FolderChosen(const std::string& path) { workingDir = path; }

  // "Add new Mod....": asks for the directory while the mod table has room
  // and adds it as "UserDefined". Returns the text to look for in the new
  // item list (the entered one, "" when nothing was entered).
  std::string AddNewMod();

  // OK: false (after the message) when the program or the working folder is missing.
  bool Accept();

  std::string modDir;
  std::string workingDir;
  std::string programPath;

 private:
  CSettingsRecord& m_settings;
  Prompt& m_prompt;
  int m_mode = 0;
};
