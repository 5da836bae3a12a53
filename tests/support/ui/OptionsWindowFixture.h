#pragma once
// The options window's services over a settings record of its own, in a
// scratch settings folder, with scripted prompts and file choosers.
#include <gtest/gtest.h>

#include <string>

#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "players/WonIDEntry.h"
#include "session/ui/OptionsDlg.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"

class OptionsWindowFixture : public ::testing::Test {
 protected:
  OptionsWindowFixture() {
    services.settings = &s;
    services.prompt = &prompt;
    services.files = &files;
    services.groups = IngameGroupItems(DefaultWonIDGroups());
    services.home = dir.Path() + "/home";
  }

  // A control of a page by its object name.
  template <class W>
  W* Find(COptionsDlg& dlg, int page, const char* name) {
    W* w = dlg.Page(page)->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  TempDir dir;
  ScopedSettingsFolder folder{dir.Path()};
  ScriptedResolver resolver;
  CSettingsRecord s{&resolver};
  ScriptedPrompt prompt;
  ScriptedFileChooser files;
  OptionsServices services;
};
