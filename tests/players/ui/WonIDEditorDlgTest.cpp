// The editor and its dialogs, driven through their controls offscreen.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <QApplication>
#include <QScreen>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QHeaderView>
#include <QTreeWidget>

#include "controls/SortListCtrl.h"
#include "core/ServerTable.h"
#include "mainwin/ui/MainDlg.h"
#include "players/WonIDEditor.h"
#include "players/WdbBytes.h"
#include "players/WonIDTestSupport.h"
#include "platform/AtomicFile.h"
#include "platform/ui/QtPrompt.h"
#include "players/BuddyRecord.h"
#include "players/ui/EditBuddyDlg.h"
#include "players/ui/WonIDEditorDlg.h"
#include "players/ui/WonIDFindDlg.h"
#include "players/ui/WonIDGroupsDlg.h"
#include "players/ui/WonIDImportExportDlg.h"
#include "players/ui/WonIDImportRulesDlg.h"
#include "players/ui/WonIDStatisticsDlg.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"
#include "support/ui/MainWindowHome.h"
#include "support/ui/WholeTexts.h"
#include "support/ui/WindowKeys.h"

namespace {

class WonIDEditorDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { UseUtc(); }
  DataHome home;
  WonIDServices s;
  CWonIDDatabase db{s.Get()};
  ScriptedFileChooser files;
  int changed = 0;
};

TEST_F(WonIDEditorDlgTest, FieldsAddApplyAndViewCommands) {
  db.CreateEntry(1, 0, "none", "");
  db.CreateEntry(2, 6, "auto", "");
  db.SetAutoAddFlags(0x17);
  CWonIDEditorDlg dlg(nullptr, db, s.prompt, files, [this] { ++changed; });
  EXPECT_EQ(db.AutoAddFlags(), 0);
  EXPECT_EQ(dlg.list->GetItemCount(), 2);

  dlg.keyEdit->setText("12345");
  emit dlg.keyEdit->textEdited("12345");
  EXPECT_EQ(dlg.addButton->text(), "&Add");
  EXPECT_TRUE(dlg.addButton->isEnabled());
  dlg.namesEdit->setText("abc, def,, ghi");
  dlg.addButton->click();
  ASSERT_NE(db.FindEntry(12345, 0), nullptr);
  EXPECT_EQ(db.FindEntry(12345, 0)->names, ", abc, def, ghi,");
  EXPECT_EQ(dlg.list->GetItemCount(), 3);
  EXPECT_EQ(dlg.addButton->text(), "&Apply");
  const int row = dlg.list->FindItemByData(db.FindEntry(12345, 0));
  EXPECT_EQ(dlg.list->GetItemText(row, 0), "12345");
  EXPECT_EQ(dlg.list->GetItemText(row, 2), "abc, def, ghi");

  dlg.keyEdit->setText("4294967296");
  emit dlg.keyEdit->textEdited("4294967296");
  EXPECT_FALSE(dlg.addButton->isEnabled());

  dlg.RunCommand(WonIDEditorCmd::kHideNone);  // the new entry is in group 0 too
  EXPECT_EQ(dlg.list->GetItemCount(), 1);
  dlg.RunCommand(WonIDEditorCmd::kHideAutoAdded);
  EXPECT_EQ(dlg.list->GetItemCount(), 0);
  dlg.RunCommand(WonIDEditorCmd::kHideAutoAdded);
  EXPECT_EQ(dlg.list->GetItemCount(), 3);
}

TEST_F(WonIDEditorDlgTest, TwoSelectedRowsApplyKeepsNames) {
  WonIDEntry* a = db.CreateEntry(1, 0, "alpha", "");
  WonIDEntry* b = db.CreateEntry(2, 0, "beta", "");
  CWonIDEditorDlg dlg(nullptr, db, s.prompt, files, {});
  dlg.list->SelectRow(0, true);
  dlg.list->SelectRow(1, false);
  EXPECT_FALSE(dlg.namesEdit->isEnabled());
  EXPECT_EQ(dlg.addButton->text(), "&Apply");
  dlg.commentEdit->setText("both");
  dlg.groupCombo->setCurrentIndex(dlg.groupCombo->findData(12));
  dlg.bannedCheck->setChecked(true);
  dlg.addButton->click();
  for (WonIDEntry* e : {a, b}) {
    EXPECT_EQ(e->Group(), 12);
    EXPECT_TRUE(e->IsBanned());
    EXPECT_EQ(e->comment, "both");
  }
  EXPECT_EQ(a->names, ", alpha,");
  EXPECT_EQ(b->names, ", beta,");
}

// Keys typed into the focused field, through the window as a user's keys come.
void TypeInto(QDialog& dlg, QWidget* field, const QString& text) {
  dlg.show();
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  field->setFocus();
  for (QChar c : text)
    for (auto action : {QTest::Press, QTest::Release})
      QTest::sendKeyEvent(action, dlg.windowHandle(), Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

std::string SavedBytes(CWonIDDatabase& db, const std::string& path) {
  std::string data;
  EXPECT_EQ(db.Save(path), 1);
  ReadWholeFile(path, data);
  return data;
}

// Names and comments from game servers and old files are Windows-1252, newer
// ones UTF-8: both show as the list shows them, and an Apply without a change
// leaves the file byte for byte (also a stored list that typing would tidy).
TEST_F(WonIDEditorDlgTest, StoredTextsSurviveOpenApplyAndSave) {
  struct Case {
    const char* what;
    std::string names, comment;
    QString shownNames, shownComment;
  };
  const Case cases[] = {
      {"Windows-1252", ", J\xe9r\xf4me, a\\b,", "caf\xe9", QString::fromUtf8("J\u00e9r\u00f4me, a\\b"),
       QString::fromUtf8("caf\u00e9")},
      {"UTF-8", ", J\xc3\xa9r\xc3\xb4me,", "caf\xc3\xa9 \xe2\x82\xac", QString::fromUtf8("J\u00e9r\u00f4me"),
       QString::fromUtf8("caf\u00e9 \u20ac")},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db.Clear();
    WonIDEntry* e = db.CreateEntry(4242, 1, "", c.comment);
    e->names = c.names;
    const std::string before = SavedBytes(db, dir.Path() + "/before.wdb");
    CWonIDEditorDlg dlg(nullptr, db, s.prompt, files, {});
    dlg.list->SelectRow(0, true);
    EXPECT_EQ(dlg.namesEdit->text(), c.shownNames);
    EXPECT_EQ(dlg.commentEdit->text(), c.shownComment);
    EXPECT_EQ(dlg.addButton->text(), "&Apply");
    dlg.addButton->click();
    EXPECT_EQ(SavedBytes(db, dir.Path() + "/after.wdb"), before);
  }
}

// A typed comment is stored as the program stores names: Windows-1252 where
// it can be, the untouched names field keeps its bytes.
TEST_F(WonIDEditorDlgTest, TypedTextIsConvertedOnlyWhereTyped) {
  WonIDEntry* e = db.CreateEntry(4242, 1, "", "");
  e->names = ", J\xc3\xa9r\xc3\xb4me,";
  CWonIDEditorDlg dlg(nullptr, db, s.prompt, files, {});
  dlg.list->SelectRow(0, true);
  TypeInto(dlg, dlg.commentEdit, QString::fromUtf8("\u00e9t\u00e9"));
  EXPECT_EQ(dlg.commentEdit->text(), QString::fromUtf8("\u00e9t\u00e9"));
  dlg.addButton->click();
  EXPECT_EQ(e->comment, "\xe9t\xe9");
  EXPECT_EQ(e->names, ", J\xc3\xa9r\xc3\xb4me,");
}

// A field typed in and then put back as it was shown keeps the stored bytes,
// not the text of the last key before.
TEST_F(WonIDEditorDlgTest, FieldsTypedBackToTheirShownTextKeepTheirBytes) {
  WonIDEntry* e = db.CreateEntry(4242, 1, "", "caf\xc3\xa9");
  e->names = ", J\xc3\xa9r\xc3\xb4me,";
  CWonIDEditorDlg dlg(nullptr, db, s.prompt, files, {});
  dlg.list->SelectRow(0, true);
  for (QLineEdit* field : {dlg.namesEdit, dlg.commentEdit}) {
    const QString shown = field->text();
    TypeInto(dlg, field, "x");
    QTest::keyClick(dlg.windowHandle(), Qt::Key_Backspace);
    EXPECT_EQ(field->text(), shown);
  }
  dlg.addButton->click();
  EXPECT_EQ(e->names, ", J\xc3\xa9r\xc3\xb4me,");
  EXPECT_EQ(e->comment, "caf\xc3\xa9");
}

// Group names in Windows-1252 show right in every dialog that lists groups,
// and a name typed in the group editor is stored like the other texts.
TEST_F(WonIDEditorDlgTest, GroupNamesShowAndStoreThroughTheTextConverter) {
  db.Groups()[13].name = "Caf\xe9";
  const QString shown = QString::fromUtf8("Caf\u00e9");
  db.CreateEntry(7, 13, "x", "");
  CWonIDEditorDlg editor(nullptr, db, s.prompt, files, {});
  EXPECT_GE(editor.groupCombo->findText(shown), 0);
  CWonIDImportExportDlg exporter(nullptr, db, s.prompt, files, WonIDImportExportMode::ExportText);
  EXPECT_GE(exporter.group->findText(shown), 0);
  CWonIDStatisticsDlg stats(nullptr, db);
  EXPECT_FALSE(stats.list->findItems(shown, Qt::MatchExactly, 0).isEmpty());

  CWonIDGroupsDlg groups(nullptr, db);
  ASSERT_FALSE(groups.groups->findItems(shown, Qt::MatchExactly, 0).isEmpty());
  groups.groups->setCurrentItem(groups.groups->findItems(shown, Qt::MatchExactly, 0).front());
  EXPECT_EQ(groups.name->text(), shown);
  groups.name->selectAll();
  TypeInto(groups, groups.name, QString::fromUtf8("\u00e0 part"));
  EXPECT_EQ(db.Groups()[13].name, "\xe0 part");
}

// Several selected rows take only what was changed since they were
// selected: ticking "Banned" keeps every row's group and comment.
TEST_F(WonIDEditorDlgTest, ApplyOnSeveralRowsTakesOnlyTheChangedControls) {
  struct Case {
    const char* what;
    void (*change)(CWonIDEditorDlg&);
    int groupA, groupB;
    bool banned;
    const char *commentA, *commentB;
  };
  const Case cases[] = {
      {"banned only", [](CWonIDEditorDlg& d) { d.bannedCheck->setChecked(true); }, 1, 12, true, "first", "second"},
      {"comment only", [](CWonIDEditorDlg& d) { d.commentEdit->setText("both"); }, 1, 12, false, "both", "both"},
      {"group only", [](CWonIDEditorDlg& d) { d.groupCombo->setCurrentIndex(d.groupCombo->findData(3)); }, 3, 3,
       false, "first", "second"},
      {"nothing", [](CWonIDEditorDlg&) {}, 1, 12, false, "first", "second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db.Clear();
    WonIDEntry* a = db.CreateEntry(1, 1, "alpha", "first");
    WonIDEntry* b = db.CreateEntry(2, 12, "beta", "second");
    CWonIDEditorDlg dlg(nullptr, db, s.prompt, files, {});
    dlg.list->SelectRow(dlg.list->FindItemByData(a), true);
    dlg.list->SelectRow(dlg.list->FindItemByData(b), false);
    c.change(dlg);
    dlg.addButton->click();
    EXPECT_EQ(a->Group(), c.groupA);
    EXPECT_EQ(b->Group(), c.groupB);
    EXPECT_EQ(a->IsBanned(), c.banned);
    EXPECT_EQ(b->IsBanned(), c.banned);
    EXPECT_EQ(a->comment, c.commentA);
    EXPECT_EQ(b->comment, c.commentB);
    EXPECT_EQ(a->names, ", alpha,");
    EXPECT_EQ(b->names, ", beta,");
  }
}

// The program's prompt is made for the main window; an error box of a
// player dialog still opens on the dialog that asked, not behind it.
TEST_F(WonIDEditorDlgTest, ErrorBoxesBelongToTheDialogThatAsked) {
  QWidget main;
  main.show();
  QtPrompt prompt(&main);
  struct Case {
    const char* what;
    std::function<void()> open;  // opens the dialog modally
    void (*provoke)(QDialog*);   // makes it show an error
  };
  std::string text;
  int flags = 30;
  BuddyRecord buddy;
  const Case cases[] = {
      {"find without a text", [&] { CWonIDFindDlg::Ask(&main, prompt, text, flags); },
       [](QDialog* d) { d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); }},
      {"buddy without a nickname", [&] { CEditBuddyDlg::Edit(&main, prompt, buddy, CEditBuddyDlg::kOpenPlain); },
       [](QDialog* d) { d->accept(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDialog* asking = nullptr;
    QWidget* boxParent = nullptr;
    QTimer::singleShot(0, [&] {
      asking = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(asking, nullptr);
      QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        boxParent = box->parentWidget();
        box->accept();
      });
      c.provoke(asking);
      asking->reject();
    });
    c.open();
    ASSERT_NE(asking, nullptr);
    EXPECT_EQ(boxParent, asking);
  }
}

// Cells of the database lists show their whole text: the longest WonID and
// address, every group name; the window walk checks headings, labels and
// buttons of the same windows holding these texts.
TEST_F(WonIDEditorDlgTest, ListColumnsShowTheirLongestTextsWhole) {
  db.Groups()[13].name = "A rather long custom group name";
  db.CreateEntry(4294967295u, 11, "a", "");  // "Possible Cheater"
  db.CreateEntry(0xFFFFFFFFu, WonIDFlag::kIp | 13, "b", "");
  db.CreateEntry(0x6F6F6F6Fu, WonIDFlag::kIp | 6, "c", "");
  const auto fits = [](QTreeView* view, int column) {
    const auto* asView = static_cast<QAbstractItemView*>(view);
    EXPECT_LE(asView->sizeHintForColumn(column), view->columnWidth(column)) << "cells of column " << column;
  };
  CWonIDEditorDlg editor(nullptr, db, s.prompt, files, {});
  ExpectWholeTexts(&editor, "WonID editor");
  for (int c : {WonIDColumn::Key, WonIDColumn::Created, WonIDColumn::LastEdit}) fits(editor.list, c);
  // Group names are whole unless the dialogs already fill the screen.
  for (const CutText& c : FindCutCells(editor.list, WonIDColumn::Group, "WonID editor")) ADD_FAILURE() << c.Describe();

  CWonIDStatisticsDlg stats(nullptr, db);
  ExpectWholeTexts(&stats, "WonID statistics");
  for (int c = 1; c < stats.list->columnCount(); ++c) fits(stats.list, c);
  for (const CutText& c : FindCutCells(stats.list, 0, "WonID statistics")) ADD_FAILURE() << c.Describe();

  CWonIDGroupsDlg groups(nullptr, db);
  ExpectWholeTexts(&groups, "WonID groups");
  fits(groups.groups, 0);
  fits(groups.icons, 0);
}

TEST_F(WonIDEditorDlgTest, RulesDialogResults) {
  struct Case {
    bool times, prompt, olderCheck;
    int radio;  // 0 replace, 1 keep, 2 older
    int rules;
  };
  const Case cases[] = {{true, true, false, 0, 8}, {true, true, true, 0, 9}, {true, false, false, 2, 1},
                        {true, false, false, 1, 2}, {false, false, false, 0, 4}};
  for (const Case& c : cases) {
    CWonIDImportRulesDlg dlg(nullptr, c.times);
    EXPECT_EQ(dlg.older->isChecked(), c.times);
    EXPECT_EQ(dlg.older->isEnabled(), c.times);
    (c.radio == 2 ? dlg.older : c.radio == 1 ? dlg.keep : dlg.replace)->setChecked(true);
    dlg.promptEach->setChecked(c.prompt);
    if (c.prompt) {
      EXPECT_FALSE(dlg.keep->isEnabled());
    }
    dlg.olderCheck->setChecked(c.olderCheck);
    EXPECT_EQ(dlg.Result(), c.rules);
  }
}

TEST_F(WonIDEditorDlgTest, ImportExportModesShowTheirControls) {
  struct Case {
    int mode;
    const char* title;
    bool bannedOnlyShown, bannedOnlyChecked, columnsShown, dontChangeShown, keepGroupShown, markShown;
    int groupIndex;
  };
  const Case cases[] = {
      {0, "Import banned.cfg", false, false, false, true, false, true, 3},
      {1, "Export textfile", true, false, true, false, false, false, 0},
      {2, "Export banned.cfg", true, true, false, false, false, false, 0},
      {3, "Import userinfo AM plugin database", false, false, false, true, true, true, 0},
  };
  for (const Case& c : cases) {
    CWonIDImportExportDlg dlg(nullptr, db, s.prompt, files, c.mode);
    SCOPED_TRACE(c.title);
    EXPECT_EQ(dlg.windowTitle().toStdString(), c.title);
    EXPECT_EQ(!dlg.bannedOnly->isHidden(), c.bannedOnlyShown);
    EXPECT_EQ(dlg.bannedOnly->isChecked(), c.bannedOnlyChecked);
    EXPECT_EQ(!dlg.append->isHidden(), c.bannedOnlyShown);
    EXPECT_EQ(!dlg.colComment->isHidden(), c.columnsShown);
    EXPECT_EQ(!dlg.dontChange->isHidden(), c.dontChangeShown);
    EXPECT_EQ(!dlg.keepGroup->isHidden(), c.keepGroupShown);
    EXPECT_EQ(!dlg.markBanned->isHidden(), c.markShown);
    EXPECT_EQ(dlg.group->currentIndex(), c.groupIndex);
    EXPECT_TRUE(dlg.wonids->isChecked());
    const bool exporting = c.mode == 1 || c.mode == 2;
    EXPECT_EQ(dlg.group->itemText(0).toStdString(), exporting ? "<All groups>" : "None");
    EXPECT_EQ(dlg.groupLabel->text().toStdString(), exporting ? "Group:" : "Move WonIDs/IPs to group:");
  }
  CWonIDImportExportDlg imp(nullptr, db, s.prompt, files, 0);
  const WonIDImportExportOptions o = imp.Options();
  EXPECT_EQ(o.groupFlags, 0x83);
  imp.dontChange->setChecked(true);
  EXPECT_EQ(imp.Options().importRules, 1);
  CWonIDImportExportDlg user(nullptr, db, s.prompt, files, 3);
  user.dontChange->setChecked(true);
  user.keepGroup->setChecked(true);
  EXPECT_FALSE(user.dontChange->isChecked());
  EXPECT_EQ(user.Options().importRules, 2);
}

TEST_F(WonIDEditorDlgTest, StatisticsOfABannedIp) {
  db.CreateEntry(0x04030201u, 0x18C, "", "");
  CWonIDStatisticsDlg dlg(nullptr, db);
  EXPECT_EQ(dlg.totals[5]->text(), "1");
  QTreeWidgetItem* cheater = nullptr;
  for (int i = 0; i < dlg.list->topLevelItemCount(); ++i)
    if (dlg.list->topLevelItem(i)->text(0) == "Cheater") cheater = dlg.list->topLevelItem(i);
  ASSERT_NE(cheater, nullptr);
  EXPECT_EQ(cheater->text(6), "1");
  EXPECT_EQ(cheater->text(1), "1");
}

TEST(WonIDEditorMainWindow, AutoAddIsPausedWhileTheEditorIsOpen) {
  DataHome home;
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  CMainDlg::Options o;
  o.prompt = &prompt;
  o.resolver = &resolver;
  o.localAddr = PackIPv4(127, 0, 0, 1);
  o.startTimer = false;
  CMainDlg main(o);
  CWonIDDatabase* db = main.WonIDDatabase();
  ASSERT_NE(db, nullptr);
  main.RunCommand(WonIDCmd::kMenuAutoAddAll);
  EXPECT_EQ(db->AutoAddFlags(), 5);
  int whileOpen = -1;
  bool seen = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* ed = dynamic_cast<CWonIDEditorDlg*>(w); ed && ed->isVisible()) {
        seen = true;
        whileOpen = db->AutoAddFlags();
        ed->reject();
      }
  });
  main.RunCommand(34001);
  EXPECT_TRUE(seen);
  EXPECT_EQ(whileOpen, 0);
  EXPECT_EQ(db->AutoAddFlags(), 5);
  main.RunCommand(WonIDCmd::kMenuNoIp);
  EXPECT_EQ(db->AutoAddFlags(), 1);
  EXPECT_TRUE(main.close());
}

}  // namespace

#include "platform/ui/QtFileChooser.h"

namespace {

TEST(WonIDFileFilters, OtherToolFilterListsBothExtensions) {
  EXPECT_EQ(QtFileChooser::ToQtFilter(kOtherToolFilter).toStdString(), "HLSW WonID Database (*.db1 *.db2)");
}

}  // namespace

// A .wdb import brings its group names, so an entry's group can have none.
// Apply keeps the group an entry has unless the user picks another: one row
// and two rows, with no control, the banned mark or the comment changed.
TEST_F(WonIDEditorDlgTest, ApplyKeepsAGroupWithoutAName) {
  db.Groups()[14].name.clear();
  const struct {
    const char* what;
    bool twoRows;
    std::function<void(CWonIDEditorDlg&)> change;
  } cases[] = {
      {"one row, nothing", false, [](CWonIDEditorDlg&) {}},
      {"one row, banned", false, [](CWonIDEditorDlg& d) { d.bannedCheck->click(); }},
      {"one row, comment", false, [](CWonIDEditorDlg& d) { TypeInto(d, d.commentEdit, "x"); }},
      {"two rows, nothing", true, [](CWonIDEditorDlg&) {}},
      {"two rows, banned", true, [](CWonIDEditorDlg& d) { d.bannedCheck->click(); }},
      {"two rows, comment", true, [](CWonIDEditorDlg& d) { TypeInto(d, d.commentEdit, "x"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db.Clear();
    WonIDEntry* unnamed = db.CreateEntry(1, 14, "a", "");
    WonIDEntry* named = db.CreateEntry(2, 13, "b", "");
    unnamed->lastEdit = 1;  // the first row: the fields show its group
    named->lastEdit = 2;
    CWonIDEditorDlg dlg(nullptr, db, s.prompt, files, {});
    dlg.list->SelectRow(dlg.list->FindItemByData(unnamed), true);
    if (c.twoRows) dlg.list->SelectRow(dlg.list->FindItemByData(named), false);
    EXPECT_EQ(dlg.groupCombo->currentData().toInt(), 14);
    c.change(dlg);
    dlg.addButton->click();
    EXPECT_EQ(unnamed->Group(), 14);
    EXPECT_EQ(named->Group(), 13);
  }
}

// Rows in the order of each column, both ways, set by the heading: typing a
// key and a view command refill the list in that order.
TEST_F(WonIDEditorDlgTest, EveryRefillKeepsTheHeadingsOrder) {
  const struct {
    uint32_t key, flags;
    const char* names;
    const char* comment;
    uint32_t created, lastEdit;
  } rows[] = {{30, 1, ", carl,", "b", 300, 100}, {10, 3, ", anna,", "c", 200, 300}, {20, 2, ", bert,", "a", 100, 200}};
  for (const auto& r : rows) {
    WonIDEntry* e = db.CreateEntry(r.key, r.flags, r.names, r.comment);
    e->created = r.created;
    e->lastEdit = r.lastEdit;
  }
  CWonIDEditorDlg dlg(nullptr, db, s.prompt, files, {});
  dlg.show();
  QHeaderView* header = dlg.list->header();
  const auto inOrder = [&](int column, bool ascending) {
    for (int i = 0; i + 1 < dlg.list->GetItemCount(); ++i) {
      const auto* a = static_cast<WonIDEntry*>(dlg.list->GetItemData(i));
      const auto* b = static_cast<WonIDEntry*>(dlg.list->GetItemData(i + 1));
      if (CompareRows(*a, *b, column, ascending) > 0) return false;
    }
    return true;
  };
  for (int column = 0; column < 6; ++column) {
    for (bool ascending : {true, false}) {
      SCOPED_TRACE(testing::Message() << "column " << column << (ascending ? " up" : " down"));
      for (int click = 0; click < 2 && !(dlg.list->GetSortColumn() == column &&
                                           (dlg.list->IsSortAscending() != 0) == ascending);
           ++click) {
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
      }
      ASSERT_EQ(dlg.list->GetSortColumn(), column);
      ASSERT_EQ(dlg.list->IsSortAscending() != 0, ascending);
      ASSERT_TRUE(inOrder(column, ascending));
      TypeInto(dlg, dlg.keyEdit, "9");
      EXPECT_TRUE(inOrder(column, ascending)) << "after a key";
      QTest::keyClick(dlg.windowHandle(), Qt::Key_O, Qt::ControlModifier);  // Hide group None
      EXPECT_TRUE(inOrder(column, ascending)) << "after a view command";
      QTest::keyClick(dlg.windowHandle(), Qt::Key_O, Qt::ControlModifier);
      dlg.keyEdit->clear();
    }
  }
}

// A 300-character group name: the editor and the statistics stay inside the
// screen with their buttons on it; the name is cut, whole in the cell's tooltip.
TEST_F(WonIDEditorDlgTest, ALongGroupNameKeepsTheDialogsOnTheScreen) {
  const std::string name(300, 'g');
  db.Groups()[13].name = name;
  db.Groups()[14].name = "Short";
  db.CreateEntry(1, 13, "a", "");
  const QRect screen = QApplication::primaryScreen()->availableGeometry();
  CWonIDEditorDlg editor(nullptr, db, s.prompt, files, {});
  editor.show();
  QApplication::processEvents();
  EXPECT_TRUE(screen.contains(editor.frameGeometry())) << editor.frameGeometry().width();
  for (QPushButton* b : editor.findChildren<QPushButton*>())
    EXPECT_TRUE(screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) << b->text().toStdString();
  EXPECT_EQ(editor.list->model()->index(0, WonIDColumn::Group).data(Qt::ToolTipRole).toString().toStdString(), name);
  for (const CutText& c : FindCutCells(editor.list, WonIDColumn::Group, "WonID editor")) ADD_FAILURE() << c.Describe();
  ExpectWholeTexts(&editor, "WonID editor");

  CWonIDStatisticsDlg stats(nullptr, db);
  stats.show();
  QApplication::processEvents();
  EXPECT_TRUE(screen.contains(stats.frameGeometry())) << stats.frameGeometry().width();
  for (const CutText& c : FindCutCells(stats.list, 0, "WonID statistics")) ADD_FAILURE() << c.Describe();
  ExpectWholeTexts(&stats, "WonID statistics");

  // The groups dialog, opened with the long name and with one typed into it
  // while it is open: the list keeps beside its neighbours.
  CWonIDGroupsDlg groups(nullptr, db);
  groups.show();
  QApplication::processEvents();
  const auto keptInside = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(screen.contains(groups.frameGeometry())) << groups.frameGeometry().width();
    for (QWidget* w : std::initializer_list<QWidget*>{groups.icons, groups.name})
      EXPECT_TRUE(screen.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())));
    for (QPushButton* b : groups.findChildren<QPushButton*>())
      EXPECT_TRUE(screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) << b->text().toStdString();
    EXPECT_LE(groups.groups->geometry().right(), groups.icons->geometry().left()) << "the list under the icons";
    for (const CutText& c : FindCutCells(groups.groups, 0, "WonID groups")) ADD_FAILURE() << c.Describe();
    ExpectWholeTexts(&groups, "WonID groups");
  };
  keptInside("opened");
  const auto itemOf = [&](int group) -> QTreeWidgetItem* {
    for (int i = 0; i < groups.groups->topLevelItemCount(); ++i)
      if (groups.groups->topLevelItem(i)->data(0, Qt::UserRole).toInt() == group) return groups.groups->topLevelItem(i);
    return nullptr;
  };
  ASSERT_NE(itemOf(13), nullptr);
  EXPECT_EQ(itemOf(13)->toolTip(0).toStdString(), name);
  groups.groups->setCurrentItem(itemOf(14));
  ASSERT_TRUE(groups.name->isEnabled());
  ASSERT_TRUE(windowkeys::Focus(groups.name));
  groups.name->selectAll();
  const std::string typed(150, 't');
  windowkeys::Type(groups.name, typed.c_str());
  QApplication::processEvents();
  EXPECT_EQ(db.Groups()[14].name, typed);
  keptInside("a long name typed");
}

// Load and import of a .wdb bring its group names: the group combo lists the
// database's named groups after the command.
TEST_F(WonIDEditorDlgTest, GroupComboFollowsALoadedOrImportedFile) {
  TempDir dir;
  std::vector<wdb::Group> groups = wdb::DefaultGroups();
  groups[13].name = "Imported thirteen";
  groups[14].name = "";
  groups[20].name = "Imported twenty";
  const std::string path = dir.Path() + "/other.wdb";
  std::ofstream(path, std::ios::binary) << wdb::File(3, groups, {{5, 13, 5, 5, ",", ""}});
  for (int command : {WonIDEditorCmd::kLoad, WonIDEditorCmd::kImportWdb}) {
    SCOPED_TRACE(command);
    db.ResetGroups();
    CWonIDEditorDlg dlg(nullptr, db, s.prompt, files, {});
    files.paths = {path};
    if (command == WonIDEditorCmd::kImportWdb)
      QTimer::singleShot(0, [] {
        if (auto* rules = qobject_cast<QDialog*>(QApplication::activeModalWidget())) rules->accept();
      });
    dlg.RunCommand(command);
    QStringList named, shown;
    for (int g = 0; g < kWonIDGroupCount; ++g)
      if (!db.Groups()[g].name.empty()) named << QString::fromStdString(db.Groups()[g].name);
    for (int i = 0; i < dlg.groupCombo->count(); ++i) shown << dlg.groupCombo->itemText(i);
    EXPECT_EQ(named.size(), 31);
    EXPECT_EQ(shown, named);
  }
}
