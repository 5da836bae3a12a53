#include "session/IngameTemplates.h"

#include <sys/stat.h>

#include <cstdio>

#include "core/SettingsRecord.h"
#include "core/TextReplace.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "session/IngameText.h"

namespace {

// The game's own files that get a block, with their block bit (the
// "HL_ingame_flags2" bit that leaves each alone).
struct GameFileBlock {
  const char* templateName;
  const char* target;
  int bit;
};
constexpr GameFileBlock kGameFileBlocks[] = {
    {"commandmenu.txt", "commandmenu.txt", 1},
    {"kb_act.lst", "gfx/shell/kb_act.lst", 2},
};

bool Contains(const std::string& line, const char* what) { return line.find(what) != std::string::npos; }

// The target's permissions stay what they were (a new file gets 0644).
unsigned ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
}

}  // namespace

IngameTemplateValues IngameValuesFrom(const CSettingsRecord& settings, const std::string& version) {
  // A hand-edited value outside the options page's lists falls back to the
  // default: F1..F12 only, and a time whose doubling cannot overflow.
  return {SettingIndex(settings.m_HL_ingame_key2, 12, 11), SettingIndex(settings.m_HL_ingame_viewtime, 7, 3), version};
}

bool RemoveIngameBlock(const std::string& text, std::string& result) {
  result.clear();
  bool inBlock = false;
  for (const std::string& line : SplitLinesLimited(text)) {
    if (Contains(line, "Added by ORV - Start") || Contains(line, "ORV ingame commands")) inBlock = true;
    if (!inBlock) result += line;
    if (Contains(line, "Added by ORV - END") || Contains(line, "End of ORV command")) inBlock = false;
  }
  if (inBlock) return false;
  result.resize(TrimRightBlanks(result).size());
  result += '\n';
  return true;
}

int InstallIngameTemplate(const std::string& templatePath, const std::string& target, int flags,
                          const IngameTemplateValues& values) {
  using namespace IngameTemplateFlag;
  std::string contents;
  const unsigned mode = ModeOf(target);
  if (flags & kRemoveFirst) {
    std::string old;
    if (!ReadWholeFile(target, old)) return 0;
    if (!RemoveIngameBlock(old, contents)) return 0;
    if (flags & kRemoveOnly) return AtomicFile::Save(target, contents, mode).ok ? 1 : 0;
  }
  std::string templ;
  if (!ReadWholeFile(templatePath, templ)) {
    if (flags & kRemoveFirst) AtomicFile::Save(target, contents, mode);
    return 0;
  }
  contents += ExpandIngameTemplate(templ, flags, values);
  return AtomicFile::Save(target, contents, mode).ok ? 1 : 0;
}

std::string ExpandIngameTemplate(const std::string& templ, int flags, const IngameTemplateValues& values) {
  if (flags & IngameTemplateFlag::kCopyOnly) return templ;
  char key[16], notify[16];
  std::snprintf(key, sizeof key, "F%i", values.keyIndex + 1);
  std::snprintf(notify, sizeof notify, "%i", values.viewTime * 2 + 4);
  std::string out;
  for (std::string line : SplitLinesLimited(templ)) {
    ReplaceAll(line, "<orv_ingame_key>", key);
    ReplaceAll(line, "<orv_ingame_notifytime>", notify);
    ReplaceAll(line, "<ORV_VERSION>", values.version);
    out += line;
  }
  return out;
}

void InstallIngameTemplates(const std::string& folder, const std::string& templateFolder,
                            const CSettingsRecord& settings, const std::string& version) {
  const IngameTemplateValues values = IngameValuesFrom(settings, version);
  for (const char* name : kIngameScripts) InstallIngameTemplate(templateFolder + name, folder + name, 0, values);
  const int blocks = IngameBlocksOf(settings);
  for (const GameFileBlock& f : kGameFileBlocks) {
    if (!(blocks & f.bit)) continue;
    InstallIngameTemplate(templateFolder + f.templateName, folder + f.target, IngameTemplateFlag::kCopyOnly |
                          IngameTemplateFlag::kRemoveFirst, values);
  }
}

int IngameBlocksOf(const CSettingsRecord& settings) { return ~settings.m_HL_ingame_flags2 & kIngameBlockBits; }

void RemoveIngameTemplates(const std::string& folder, int blocks) {
  using namespace IngameTemplateFlag;
  for (const GameFileBlock& f : kGameFileBlocks) {
    if (!(blocks & f.bit)) continue;
    InstallIngameTemplate("", folder + f.target, kCopyOnly | kRemoveOnly | kRemoveFirst, {});
  }
}

std::string IngameTemplateFolder() { return ResourceFolder() + "/cfg_templates/"; }
