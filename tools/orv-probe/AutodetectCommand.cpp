#include "ServerProbeSupport.h"
#include "common/Probe.h"
#include "core/SettingsRecord.h"
#include "platform/Prompt.h"
#include "session/GameAutodetect.h"

// orv-probe autodetect FOLDER: scans FOLDER as a Half-Life install the way
// the game options' autodetection does, into a record without launch entries
// (and the default game table).
static int Run(const ProbeArgs& args) {
  if (args.size() != 1) {
    JsonLine().Str("error", "usage: autodetect FOLDER").Print();
    return 2;
  }
  // A mod the scan adds to the game table is written to the settings: the
  // scratch folder's.
  ProbeHome home;
  CSettingsRecord settings;
  QuietPrompt prompt;
  const AutodetectFolder install{args[0], AutodetectProgram(args[0])};
  const AutodetectResult result = ScanInstallFolder(settings, prompt, install);
  for (int i = 0; i < settings.m_modLaunchCount; ++i) {
    const ModLaunchEntry& e = settings.m_modLaunch[i];
    JsonLine().Str("mod", e.Mod).Str("program", e.Path).Str("folder", e.Dir).Bool("added", true).Print();
  }
  JsonLine()
      .Str("folder", install.folder)
      .Str("program", install.program)
      .Int("found", result.found)
      .Int("added", static_cast<int64_t>(result.added.size()))
      .Print();
  return 0;
}
static ProbeCommand reg("autodetect", "autodetect FOLDER        mods a Half-Life folder holds, as the autodetection adds them",
                        Run);
