#include "session/WrittenGameFiles.h"

#include <filesystem>

#include "core/SettingsHelpers.h"
#include "session/GameSession.h"
#include "session/IngameControl.h"
#include "session/IngameTemplates.h"

namespace {
// Internal keys: no page shows them.
constexpr const char* kFolderKey = "WrittenGameFolder";
constexpr const char* kProgramKey = "WrittenGameProgram";
constexpr const char* kPartsKey = "WrittenGameParts";
constexpr int kScriptsPart = 0x100;  // above the block bits

void RemoveFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}
}  // namespace

WrittenGameFiles ReadWrittenGameFiles() {
  WrittenGameFiles f;
  ReadSettingString(f.folder, kFolderKey, "", kSettingsFile, kSettingsSection, kUnlimited);
  ReadSettingString(f.program, kProgramKey, "", kSettingsFile, kSettingsSection, kUnlimited);
  const int parts = ReadSettingInt(kPartsKey, 0);
  f.scripts = (parts & kScriptsPart) != 0;
  f.blocks = parts & kIngameBlockBits;
  // Only a folder path of our own making is acted on.
  if (f.folder.empty() || f.folder.front() != '/' || f.folder.back() != '/') return {};
  return f;
}

SaveResult RememberWrittenGameFiles(const WrittenGameFiles& files) {
  IniStore::Batch batch(SettingsFile());
  WriteSettingString(kFolderKey, files.folder);
  WriteSettingString(kProgramKey, files.program);
  WriteSettingInt(kPartsKey, (files.scripts ? kScriptsPart : 0) | (files.blocks & kIngameBlockBits));
  return batch.End();
}

SaveResult ForgetWrittenGameFiles() { return RememberWrittenGameFiles({}); }

void RemoveWrittenGameFiles(const WrittenGameFiles& files) {
  if (files.Empty()) return;
  RemoveFile(files.folder + kConsoleScriptName);
  if (files.scripts) {
    for (const char* f : kIngameScripts) RemoveFile(files.folder + f);
    RemoveFile(files.folder + kIngameAnswerFile);
  }
  RemoveIngameTemplates(files.folder, files.blocks);
}
