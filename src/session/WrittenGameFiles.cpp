#include "session/WrittenGameFiles.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "core/SettingsHelpers.h"
#include "platform/ProcessList.h"
#include "session/GameSession.h"
#include "session/IngameControl.h"
#include "session/IngameTemplates.h"

namespace {
// Internal keys: no page shows them.
constexpr const char* kFolderKey = "WrittenGameFolder";
constexpr const char* kProgramKey = "WrittenGameProgram";
constexpr const char* kPartsKey = "WrittenGameParts";
constexpr const char* kWriterKey = "WrittenGameWriter";  // "PID START"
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
  std::string writer;
  ReadSettingString(writer, kWriterKey, "", kSettingsFile, kSettingsSection, kUnlimited);
  int pid = 0;
  unsigned long long start = 0;
  if (std::sscanf(writer.c_str(), "%d %llu", &pid, &start) == 2 && pid > 0) {
    f.writerPid = pid;
    f.writerStart = start;
  }
  // Only a folder path of our own making is acted on.
  if (f.folder.empty() || f.folder.front() != '/' || f.folder.back() != '/') return {};
  return f;
}

SaveResult RememberWrittenGameFiles(const WrittenGameFiles& files) {
  IniStore::Batch batch(SettingsFile());
  WriteSettingString(kFolderKey, files.folder);
  WriteSettingString(kProgramKey, files.program);
  WriteSettingInt(kPartsKey, (files.scripts ? kScriptsPart : 0) | (files.blocks & kIngameBlockBits));
  WriteSettingString(kWriterKey, files.Empty() || files.writerPid <= 0
                                     ? std::string()
                                     : std::to_string(files.writerPid) + " " + std::to_string(files.writerStart));
  return batch.End();
}

void StampThisProcess(WrittenGameFiles& files) {
  ProcessInfo self;
  const int pid = static_cast<int>(::getpid());
  files.writerPid = pid;
  files.writerStart = ReadProcess(pid, self) ? self.startTime : 0;
}

bool WrittenByAnotherRunningProcess(const WrittenGameFiles& files) {
  if (files.writerPid <= 0 || files.writerPid == static_cast<int>(::getpid())) return false;
  ProcessInfo writer;
  return ReadProcess(files.writerPid, writer) && writer.startTime == files.writerStart;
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
