#include "players/ui/WonIDEditorDlg.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/SortListCtrl.h"
#include "core/SettingsHelpers.h"
#include "platform/ui/TextCodec.h"
#include "platform/ui/WindowFit.h"
#include "players/WonIDEditor.h"
#include "players/ui/PlayerListIcons.h"
#include "players/ui/WonIDDialogFrame.h"
#include "players/ui/WonIDFindDlg.h"
#include "players/ui/WonIDGroupsDlg.h"
#include "players/ui/WonIDImportExportDlg.h"
#include "players/ui/WonIDImportRulesDlg.h"
#include "players/ui/WonIDStatisticsDlg.h"

namespace {

using namespace WonIDEditorCmd;

// The Group column's heading width: it never gets narrower.
constexpr int kGroupColumnWidth = 100;

CWonIDEditorDlg* Self(void* context) { return static_cast<CWonIDEditorDlg*>(context); }

const char* RowText(void* context, CSortListCtrl*, int, int column, void* record) {
  if (!record) return nullptr;
  return CSortListCtrl::StoreDisplayText(
      WonIDColumnText(Self(context)->Logic().Database(), *static_cast<WonIDEntry*>(record), column));
}

int RowImage(void* context, CSortListCtrl*, int, void* record) {
  if (!record) return CSortListCtrl::kNoImage;
  const auto* e = static_cast<WonIDEntry*>(record);
  return GroupIconIndex(Self(context)->Logic().Database().Groups()[e->Group()].icon + 2);
}

bool RowColour(void* context, CSortListCtrl*, int, int column, void* record, uint32_t* text, uint32_t* back) {
  if (!record) return false;
  const auto* e = static_cast<WonIDEntry*>(record);
  const CWonIDDatabase& db = Self(context)->Logic().Database();
  *back = 0xFFFFFF;
  if (column <= 1)
    *text = e->IsBanned() ? 0x0000D0 : 0;
  else if (column == 2)
    *text = db.GetNameColor(e);
  else if (column == 3)
    *text = db.GetCommentColor(e);
  else
    *text = 0;
  return true;
}

int CompareFn(void* a, void* b, CSortListCtrl* list, void*) {
  return CompareRows(*static_cast<WonIDEntry*>(a), *static_cast<WonIDEntry*>(b), list->GetSortColumn(),
                     list->IsSortAscending() != 0);
}

}  // namespace

CWonIDEditorDlg::CWonIDEditorDlg(QWidget* parent, CWonIDDatabase& db, Prompt& prompt, FileChooser& files,
                                 std::function<void()> databaseChanged)
    : QDialog(parent), m_db(db), m_prompt(prompt), m_files(files) {
  CWonIDEditor::Hooks hooks;
  hooks.databaseChanged = std::move(databaseChanged);
  hooks.askImportRules = [this](bool times) { return CWonIDImportRulesDlg::Ask(this, times); };
  hooks.importExport = [this](int mode) { CWonIDImportExportDlg::Run(this, m_db, m_prompt, m_files, mode); };
  hooks.rowsChanged = [this] {
    if (!m_updating) FillList();
  };
  m_logic = std::make_unique<CWonIDEditor>(db, prompt, files, hooks);
  m_logic->Filter().groupMask = static_cast<uint32_t>(ReadSettingInt("WonIDDB_Groupfilter", -1));
  m_findFlags = ReadSettingInt("WonIDDB_FindFlags", WonIDFind::kDefault);

  auto* layout = StartWonIDDialog(*this, "WonID / IP Editor");
  auto* menus = new QMenuBar(this);
  layout->setMenuBar(menus);
  auto add = [this](QMenu* menu, const char* text, int id, const char* keys = nullptr, bool checkable = false) {
    QAction* a = menu->addAction(text);
    if (keys) a->setShortcut(QKeySequence(keys));
    a->setCheckable(checkable);
    connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
    return a;
  };
  QMenu* file = menus->addMenu("&File");
  add(file, "New WonID Database...", kNew);
  add(file, "Load WonID Database...", kLoad);
  add(file, "Save WonID Database as...", kSaveAs);
  file->addSeparator();
  add(file, "Import ORV WonID Database...", kImportWdb);
  add(file, "Import HLSW WonID Database ...", kImportOtherTool);
  add(file, "Import banned.cfg...", kImportBanned, "Ctrl+I");
  add(file, "Import text file (UserInfo AM plugin)... ", kImportUserInfo);
  file->addSeparator();
  add(file, "Export WonID Database to a textfile (Excel csv file)...", kExportText);
  add(file, "Export banned.cfg...", kExportBanned, "Ctrl+E");
  QMenu* view = menus->addMenu("&View");
  add(view, "View &all", kViewAll, "Ctrl+A");
  m_markBanned = add(view, "View &banned only", kBannedOnly, "Ctrl+B", true);
  m_markNameless = add(view, "Hide entries without &names", kHideNameless, "Ctrl+N", true);
  m_markAutoAdded = add(view, "Hide group a&utoadded", kHideAutoAdded, "Ctrl+U", true);
  m_markNone = add(view, "Hide group N&one", kHideNone, "Ctrl+O", true);
  QMenu* find = menus->addMenu("&Find");
  add(find, "&Find...", kFind, "Ctrl+F");
  add(find, "Find &next", kFindNext, "F3");
  QMenu* extra = menus->addMenu("&Extras");
  add(extra, "&Statistics...", kStatisticsMenu, "Ctrl+S");

  list = new CSortListCtrl(1, this);
  const char* const headings[] = {"WonID/IP", "Group", "Names", "Comment", "Created", "Last edit"};
  const int widths[] = {95, kGroupColumnWidth, 200, 200, 118, 118};
  for (int c = 0; c < 6; ++c) list->InsertColumn(c, headings[c], CSortListCtrl::AlignLeft, widths[c]);
  // The longest WonID and the longest address are shown whole, and so are the times.
  list->SetColumnWidth(WonIDColumn::Key, CellColumnWidth(list, {"4294967295", "255.255.255.255"}, widths[0]));
  QStringList times;
  for (int month = 0; month < 12; ++month) times << ToQString(FormatTimestamp(1'674'946'738u + month * 2'629'800u));
  for (int c : {WonIDColumn::Created, WonIDColumn::LastEdit})
    list->SetColumnWidth(c, CellColumnWidth(list, times, widths[c], false));
  list->SetImageList(PlayerListIcons());
  list->SetTextCallback(RowText, this);
  list->SetImageCallback(RowImage, this);
  list->SetColorCallback(RowColour, this);
  list->SetCompareFunction(CompareFn, this);
  list->SetColumnWholeTextTip(WonIDColumn::Group);
  layout->addWidget(list, 1);
  // A sort by the heading is the order every refill keeps.
  connect(list->header(), &QHeaderView::sectionClicked, this, [this] { ReadSelection(); });

  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  keyEdit = new QLineEdit(this);
  namesEdit = new QLineEdit(this);
  commentEdit = new QLineEdit(this);
  groupCombo = new QComboBox(this);
  // A long group name is shown whole in the open list, not by a wider editor.
  groupCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  groupCombo->setMinimumContentsLength(16);
  bannedCheck = new QCheckBox("Banned", this);
  grid->addWidget(new QLabel("WonID/IP:", this), 0, 0);
  grid->addWidget(keyEdit, 0, 1);
  grid->addWidget(new QLabel("Group:", this), 0, 2);
  grid->addWidget(groupCombo, 0, 3);
  grid->addWidget(bannedCheck, 0, 4);
  grid->addWidget(new QLabel("Names:", this), 1, 0);
  grid->addWidget(namesEdit, 1, 1, 1, 4);
  grid->addWidget(new QLabel("Comment:", this), 2, 0);
  grid->addWidget(commentEdit, 2, 1, 1, 4);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  addButton = new QPushButton("&Add", this);
  deleteButton = new QPushButton("&Delete", this);
  auto* groupsButton = new QPushButton("&Edit groups", this);
  auto* statsButton = new QPushButton("&Statistics...", this);
  auto* closeButton = new QPushButton("&Close", this);
  for (QPushButton* b : {addButton, deleteButton, groupsButton, statsButton, closeButton}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  connect(addButton, &QPushButton::clicked, this, [this] { RunCommand(kAddApply); });
  connect(deleteButton, &QPushButton::clicked, this, [this] { RunCommand(kDelete); });
  connect(groupsButton, &QPushButton::clicked, this, [this] { RunCommand(kEditGroups); });
  connect(statsButton, &QPushButton::clicked, this, [this] { RunCommand(kStatistics); });
  connect(closeButton, &QPushButton::clicked, this, [this] { RunCommand(kClose); });

  connect(keyEdit, &QLineEdit::textEdited, this, [this] {
    ReadFields();
    m_updating = true;
    m_logic->OnKeyChanged();
    m_updating = false;
    FillList();
    ShowFields();
  });
  for (QLineEdit* e : {namesEdit, commentEdit})
    connect(e, &QLineEdit::textEdited, this, [this] {
      ReadFields();
      m_logic->SyncEditFields(3);
      ShowButtons();
    });
  connect(groupCombo, &QComboBox::activated, this, [this] {
    ReadFields();
    m_logic->SyncEditFields(3);
    ShowButtons();
  });
  connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (m_updating) return;
    ReadSelection();
    m_logic->SyncEditFields(1);
    ShowFields();
  });

  ReloadGroups();
  list->SortByColumn(WonIDColumn::LastEdit, true);
  m_logic->RefillList();
  UpdateMenuMarks();
  ResizeWithinScreen(this, {std::max(900, ListWidthForColumns(list) + kWonIDListMargins), 600});
}

CWonIDEditorDlg::~CWonIDEditorDlg() = default;

void CWonIDEditorDlg::done(int result) {
  WriteSettingInt("WonIDDB_Groupfilter", static_cast<int>(m_logic->Filter().groupMask));
  QDialog::done(result);
}

void CWonIDEditorDlg::SetPreset(const WonIDEditorPreset& preset) {
  WonIDEditFields& f = m_logic->Fields();
  f.keyText = preset.keyText;
  f.namesText = preset.playerName;
  f.comment = preset.comment;
  f.group = preset.groupFlags & 0x1F;
  f.banned = preset.banned != 0;
  m_updating = true;
  m_logic->OnKeyChanged();
  m_updating = false;
  // A new key keeps the preset texts; a known one shows its entry.
  FillList();
  ShowFields();
}

// The list's own order (its header sorts it) is the order the logic works in.
void CWonIDEditorDlg::FillList() {
  m_updating = true;
  const auto& rows = m_logic->Rows();
  const int count = list->GetItemCount();
  list->SetRedraw(false);
  for (size_t i = 0; i < rows.size(); ++i)
    list->InsertOrSetItem(rows[i], static_cast<int>(i), count, CSortListCtrl::kImageCallback);
  list->DeleteItemsFrom(static_cast<int>(rows.size()));
  list->SetRedraw(true);
  m_updating = false;
  ShowSelection();
}

void CWonIDEditorDlg::ShowSelection() {
  m_updating = true;
  list->clearSelection();
  const auto& rows = m_logic->Rows();
  bool first = true;
  for (int row : m_logic->Selection()) {
    const int at = list->FindItemByData(rows[row]);
    if (at < 0) continue;
    list->SelectRow(at, first);
    first = false;
  }
  const int mark = m_logic->SelectionMark();
  if (mark >= 0 && mark < static_cast<int>(rows.size())) {
    const int at = list->FindItemByData(rows[mark]);
    if (at >= 0) {
      list->SetSelectionMark(at);
      list->EnsureVisible(at);
    }
  }
  m_updating = false;
}

void CWonIDEditorDlg::ReadSelection() {
  // The list may have been re-sorted by its header: adopt its order.
  std::vector<WonIDEntry*> order;
  for (int i = 0; i < list->GetItemCount(); ++i) order.push_back(static_cast<WonIDEntry*>(list->GetItemData(i)));
  m_logic->AdoptOrder(std::move(order), list->GetSortColumn(), list->IsSortAscending() != 0);
  m_logic->SetSelection(list->GetSelectedRows());
  m_logic->SetSelectionMark(list->GetSelectionMark());
}

// A field that shows what it was given (untouched, or typed back to it)
// keeps the stored bytes, whatever their encoding; only other text is converted.
void CWonIDEditorDlg::ReadFields() {
  WonIDEditFields& f = m_logic->Fields();
  const auto take = [](const QLineEdit* edit, const ShownText& shown) {
    return edit->text() == shown.text ? shown.bytes : FromQString(edit->text());
  };
  if (keyEdit->text() != ToQString(f.keyText)) f.keyText = FromQString(keyEdit->text());
  f.namesText = take(namesEdit, m_shownNames);
  f.comment = take(commentEdit, m_shownComment);
  f.group = groupCombo->currentData().toInt();
  f.banned = bannedCheck->isChecked();
}

void CWonIDEditorDlg::ShowFields() {
  const WonIDEditFields& f = m_logic->Fields();
  // The key field is left alone while it shows the key, so typing keeps its cursor.
  if (keyEdit->text() != ToQString(f.keyText)) keyEdit->setText(ToQString(f.keyText));
  m_shownNames = {ToQString(f.namesText), f.namesText};
  m_shownComment = {ToQString(f.comment), f.comment};
  namesEdit->setText(m_shownNames.text);
  commentEdit->setText(m_shownComment.text);
  ShowGroup(f.group);
  bannedCheck->setChecked(f.banned);
  ShowButtons();
}

void CWonIDEditorDlg::ShowButtons() {
  const bool few = m_logic->NamesAndKeyEnabled();
  namesEdit->setEnabled(few);
  keyEdit->setEnabled(few);
  addButton->setText(m_logic->ApplyMode() ? "&Apply" : "&Add");
  addButton->setEnabled(m_logic->KeyValid());
  deleteButton->setEnabled(m_logic->DeleteEnabled());
}

void CWonIDEditorDlg::ReloadGroups() {
  groupCombo->clear();
  m_unnamedGroupItem = -1;
  QStringList names;
  for (int g = 0; g < kWonIDGroupCount; ++g) {
    if (m_db.Groups()[g].name.empty()) continue;
    names << ToQString(m_db.Groups()[g].name);
    groupCombo->addItem(names.back(), g);
  }
  // The group column shows its names whole (it only ever grows) as far as
  // the screen leaves room; a longer name is cut, whole in its tooltip.
  list->SetColumnWidth(WonIDColumn::Group, CellColumnWidth(list, names, list->GetColumnWidth(WonIDColumn::Group), false));
  CapColumnToScreen(list, WonIDColumn::Group, kWonIDListMargins, kGroupColumnWidth);
  ShowGroup(m_logic->Fields().group);
}

// The combo lists the named groups. An entry in a group without a name (a
// database file brings its group names along) shows that group as an item of
// its own, so the fields read back keep the group unless the user picks another.
void CWonIDEditorDlg::ShowGroup(int group) {
  if (m_unnamedGroupItem >= 0) groupCombo->removeItem(m_unnamedGroupItem);
  m_unnamedGroupItem = -1;
  int at = groupCombo->findData(group);
  if (at < 0) {
    groupCombo->addItem(QStringLiteral("(group %1)").arg(group), group);
    at = m_unnamedGroupItem = groupCombo->count() - 1;
  }
  groupCombo->setCurrentIndex(at);
}

void CWonIDEditorDlg::UpdateMenuMarks() {
  const WonIDViewFilter& f = m_logic->Filter();
  m_markNone->setChecked(f.NoneHidden());
  m_markAutoAdded->setChecked(f.AutoAddedHidden());
  m_markNameless->setChecked(f.hideNameless);
  m_markBanned->setChecked(f.bannedOnly);
}

void CWonIDEditorDlg::Find(bool askFirst) {
  if (askFirst || m_findText.empty()) {
    if (!CWonIDFindDlg::Ask(this, m_prompt, m_findText, m_findFlags)) return;
  }
  ReadSelection();
  m_logic->FindNext(m_findText, m_findFlags);
  ShowSelection();
  ShowFields();
}

void CWonIDEditorDlg::RunCommand(int id) {
  switch (id) {
    case kAddApply:
      ReadSelection();
      ReadFields();
      m_logic->OnAddOrApply();
      list->Resort();
      ShowSelection();
      list->RedrawAll();
      ShowFields();
      break;
    case kDelete:
      ReadSelection();
      ReadFields();
      m_logic->SyncEditFields(3);
      m_logic->OnDelete();
      ShowFields();
      break;
    case kClose: reject(); break;
    case kEditGroups:
      CWonIDGroupsDlg::Edit(this, m_db);
      ReloadGroups();
      ReadFields();
      m_logic->OnKeyChanged();
      list->RedrawAll();
      ShowFields();
      break;
    case kStatistics:
    case kStatisticsMenu: CWonIDStatisticsDlg::Show(this, m_db); break;
    case kViewAll:
    case kBannedOnly:
    case kHideNameless:
    case kHideAutoAdded:
    case kHideNone:
      m_logic->OnViewCommand(id);
      UpdateMenuMarks();
      break;
    case kFind: Find(true); break;
    case kFindNext: Find(false); break;
    default:
      if ((id >= kNew && id <= kExportBanned) || id == kImportUserInfo) {
        m_logic->OnFileCommand(id);
        ReloadGroups();  // a loaded or imported file brings its group names
        ShowFields();
      }
      break;
  }
}

void CWonIDEditorDlg::Open(QWidget* parent, CWonIDDatabase& db, Prompt& prompt, FileChooser& files,
                           std::function<void()> databaseChanged, const WonIDEditorPreset* preset) {
  {
    CWonIDEditorDlg dlg(parent, db, prompt, files, databaseChanged);
    if (preset) dlg.SetPreset(*preset);
    dlg.exec();
  }  // the auto-add flags are back before the views are refreshed
  if (databaseChanged) databaseChanged();
}
