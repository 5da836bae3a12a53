#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

#include "core/ServerListFile.h"
#include "core/ServerTable.h"
#include "core/ui/SaveListOptionsDlg.h"

namespace {

QCheckBox* Box(QDialog& dlg, int id) { return dlg.findChild<QCheckBox*>(QString("check%1").arg(id)); }

}  // namespace

TEST(SaveListOptionsDlg, StartsWithJoinPasswordsKeptAndGivesTheBits) {
  CSaveListOptionsDlg dlg;
  EXPECT_EQ(dlg.windowTitle(), "Save serverlist without passwords");
  const struct {
    int id;
    const char* text;
    bool checked;
    uint32_t bit;
  } boxes[] = {
      {5030, "Don not save server password (join pw)", false, 1},
      {1080, "Do not save ClanMod and AdminMod passwords", true, 2},
      {1300, "Do not save rcon passwords", true, 4},
  };
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.id);
    QCheckBox* box = Box(dlg, b.id);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), b.text);
    EXPECT_EQ(box->isChecked(), b.checked);
  }
  EXPECT_EQ(dlg.OmissionBits(), 2u | 4u);
  // Each box sets exactly its own bit.
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.id);
    const uint32_t before = dlg.OmissionBits();
    Box(dlg, b.id)->click();
    EXPECT_EQ(dlg.OmissionBits(), before ^ b.bit);
  }
  EXPECT_EQ(dlg.OmissionBits(), 1u);
}

TEST(SaveListOptionsDlg, OkGivesTheBitsCancelGivesNothing) {
  auto press = [](QDialogButtonBox::StandardButton which, int toggle) {
    QTimer::singleShot(0, [which, toggle] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dlg = qobject_cast<CSaveListOptionsDlg*>(w);
        if (!dlg || !dlg->isVisible()) continue;
        if (toggle) Box(*dlg, toggle)->click();
        dlg->findChild<QDialogButtonBox*>()->button(which)->click();
      }
    });
    return CSaveListOptionsDlg::Ask(nullptr);
  };
  EXPECT_EQ(press(QDialogButtonBox::Ok, 0), std::optional<uint32_t>(6u));
  EXPECT_EQ(press(QDialogButtonBox::Ok, 5030), std::optional<uint32_t>(7u));
  EXPECT_EQ(press(QDialogButtonBox::Cancel, 5030), std::nullopt);
}

TEST(SaveListOptionsDlg, TheBitsLeaveThosePasswordsOutOfTheFile) {
  CServerTable table;
  ServerRecord* r = table.FindOrAdd("127.0.0.1", 27015, 0x0100007F);
  r->joinPassword = "join-secret";
  r->rconPassword = "rcon-secret";
  r->adminModPassword = "am-secret";
  r->clanModPassword = "cm-secret";
  CSaveListOptionsDlg dlg;
  ServerListFile::SaveInput in;
  in.omissionBits = dlg.OmissionBits();
  const std::string image = ServerListFile::Encode(table, in);
  EXPECT_NE(image.find("join-secret"), std::string::npos) << "join passwords are kept by default";
  for (const char* gone : {"rcon-secret", "am-secret", "cm-secret"}) EXPECT_EQ(image.find(gone), std::string::npos) << gone;
}
