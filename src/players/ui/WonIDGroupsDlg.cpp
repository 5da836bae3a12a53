#include "players/ui/WonIDGroupsDlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/TextCodec.h"
#include "platform/ui/WindowFit.h"
#include "players/WonIDDatabase.h"
#include "players/ui/PlayerListIcons.h"
#include "players/ui/WonIDDialogFrame.h"

namespace {

const uint32_t kColours[] = {0, 0xC00000, 0x0000C0, 0x008000, 0x606060};
const char* const kColourTexts[] = {"Don not highlight ", "Highlight blue", "Highlight red", "Highlight green",
                                    "Highlight gray"};

QColor FromBgr(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

CWonIDGroupsDlg::CWonIDGroupsDlg(QWidget* parent, CWonIDDatabase& db) : QDialog(parent), m_db(db) {
  setWindowTitle("Edit WonID / IP Database groups");
  KeepTitleWhole(this);
  auto* grid = new QGridLayout(this);
  groups = new QTreeWidget(this);
  groups->setRootIsDecorated(false);
  groups->setHeaderLabels({"Groups"});
  groups->setColumnWidth(0, 150);
  icons = new QTreeWidget(this);
  icons->setRootIsDecorated(false);
  icons->setHeaderLabels({"Icons"});
  icons->setColumnWidth(0, 50);
  const auto& images = PlayerListIcons();
  for (int i = 0; i < 25; ++i) {
    auto* item = new QTreeWidgetItem(icons, QStringList{"Icon"});
    item->setIcon(0, images[i + 2]);
  }
  grid->addWidget(groups, 0, 0, 3, 1);
  grid->addWidget(icons, 0, 1, 3, 1);
  name = new QLineEdit(this);
  grid->addWidget(new QLabel("(Only groups after \"Cheater\")", this), 0, 2);
  grid->addWidget(name, 1, 2);
  auto* colourBoxes = new QVBoxLayout;
  grid->addLayout(colourBoxes, 2, 2);
  nameColours = new QButtonGroup(this);
  commentColours = new QButtonGroup(this);
  for (int which = 0; which < 2; ++which) {
    auto* box = new QGroupBox(which ? "Comment" : "Name", this);
    auto* v = new QVBoxLayout(box);
    for (int i = 0; i < 5; ++i) {
      auto* r = new QRadioButton(kColourTexts[i], box);
      v->addWidget(r);
      (which ? commentColours : nameColours)->addButton(r, i);
    }
    colourBoxes->addWidget(box);
  }
  auto* defaults = new QPushButton("&Set to Defaults", this);
  grid->addWidget(defaults, 3, 0);
  grid->addWidget(WonIDDialogButtons(*this, false), 3, 2);
  connect(defaults, &QPushButton::clicked, this, [this] {
    m_db.ResetGroups();
    FillGroups();
    SelectGroup(m_group);
  });
  connect(groups, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (!m_filling && item) SelectGroup(item->data(0, Qt::UserRole).toInt());
  });
  connect(icons, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    m_db.Groups()[m_group].icon = static_cast<uint32_t>(icons->indexOfTopLevelItem(item));
    FillGroups();
  });
  connect(name, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (text.trimmed().isEmpty()) return;
    m_db.Groups()[m_group].name = FromQString(text);
    FillGroups();
  });
  connect(nameColours, &QButtonGroup::idClicked, this, [this](int id) { OnColourRadio(false, id); });
  connect(commentColours, &QButtonGroup::idClicked, this, [this](int id) { OnColourRadio(true, id); });
  FillGroups();
  SelectGroup(0);
}

void CWonIDGroupsDlg::FillGroups() {
  m_filling = true;
  groups->clear();
  const auto& images = PlayerListIcons();
  for (int g = 0; g < kWonIDGroupCount; ++g) {
    const WonIDGroup& group = m_db.Groups()[g];
    if (group.name.empty()) continue;
    auto* item = new QTreeWidgetItem(groups, QStringList{ToQString(group.name)});
    item->setToolTip(0, item->text(0));  // whole where the column cuts it
    item->setData(0, Qt::UserRole, g);
    item->setIcon(0, images[GroupIconIndex(group.icon + 2)]);
    item->setForeground(0, FromBgr(group.nameColor));
    if (g == m_group) groups->setCurrentItem(item);
  }
  const QColor comment = FromBgr(m_db.Groups()[m_group].commentColor);
  for (int i = 0; i < icons->topLevelItemCount(); ++i) icons->topLevelItem(i)->setForeground(0, comment);
  WidenColumnsToContents(groups);
  WidenColumnsToContents(icons);
  // A long group name is cut rather than pushing the icons, the name field
  // and the buttons off the screen. The list keeps the width it opened
  // with: a name typed meanwhile scrolls in it, never under its neighbours.
  const int others = layout()->totalMinimumSize().width() - groups->minimumWidth();
  CapColumnToScreen(groups, 0, others, 150);
  if (!m_listWidth) m_listWidth = std::min(ListWidthForColumns(groups), AvailableWindowWidth(this) - others);
  groups->setMinimumWidth(m_listWidth);
  m_filling = false;
}

void CWonIDGroupsDlg::SelectGroup(int group) {
  m_group = group & 0x1F;
  const WonIDGroup& g = m_db.Groups()[m_group];
  name->setText(ToQString(g.name));
  name->setEnabled(m_group > 12);
  if (g.icon < 25) icons->setCurrentItem(icons->topLevelItem(static_cast<int>(g.icon)));
  for (int i = 0; i < 5; ++i) {
    if (kColours[i] == g.nameColor) nameColours->button(i)->setChecked(true);
    if (kColours[i] == g.commentColor) commentColours->button(i)->setChecked(true);
  }
  FillGroups();
}

void CWonIDGroupsDlg::OnColourRadio(bool comment, int index) {
  if (index < 0 || index > 4) return;
  (comment ? m_db.Groups()[m_group].commentColor : m_db.Groups()[m_group].nameColor) = kColours[index];
  FillGroups();
}

void CWonIDGroupsDlg::Edit(QWidget* parent, CWonIDDatabase& db) {
  CWonIDGroupsDlg dlg(parent, db);
  dlg.exec();
}
