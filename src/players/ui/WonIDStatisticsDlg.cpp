#include "players/ui/WonIDStatisticsDlg.h"

#include <algorithm>

#include <QHeaderView>
#include <QFormLayout>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/ui/TextCodec.h"
#include "platform/ui/WindowFit.h"
#include "players/WonIDDatabase.h"
#include "players/WonIDEditorText.h"
#include "players/ui/PlayerListIcons.h"
#include "players/ui/WonIDDialogFrame.h"

CWonIDStatisticsDlg::CWonIDStatisticsDlg(QWidget* parent, const CWonIDDatabase& db) : QDialog(parent) {
  auto* layout = StartWonIDDialog(*this, "WonID / IP database statistics");
  const WonIDStatistics st = CountStatistics(db);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  const auto counts = [](const WonIDCounts& c) {
    return std::array<int, 6>{c.total, c.wonids, c.ips, c.banned, c.bannedWonIDs, c.bannedIps};
  };
  const char* const labels[] = {"Total entries:", "WonID entries:", "IP entries:", "Banned:", "Banned WonIDs:",
                                "Banned IPs:"};
  const auto all = counts(st.all);
  for (int i = 0; i < 6; ++i) {
    totals[i] = new QLabel(QString::number(all[i]), this);
    form->addRow(labels[i], totals[i]);
  }
  list = new QTreeWidget(this);
  list->setRootIsDecorated(false);
  list->setHeaderLabels({"Group", "Total entries", "Wonid entries", "IP entries", "Banned", "Banned WonIDs",
                         "Banned IPs"});
  const int widths[] = {100, 80, 80, 80, 65, 95, 80};
  for (int i = 0; i < 7; ++i) list->setColumnWidth(i, widths[i]);
  const auto& icons = PlayerListIcons();
  for (int g = 0; g < kWonIDGroupCount; ++g) {
    const WonIDGroup& group = db.Groups()[g];
    if (group.name.empty()) continue;
    auto* item = new QTreeWidgetItem(list);
    item->setText(0, ToQString(group.name));
    item->setToolTip(0, item->text(0));  // whole where the column cuts it
    item->setIcon(0, icons[GroupIconIndex(group.icon + 2)]);
    const auto c = counts(st.groups[g]);
    for (int i = 0; i < 6; ++i) {
      item->setText(i + 1, QString::number(c[i]));
      item->setTextAlignment(i + 1, Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  WidenColumnsToContents(list);
  // A long group name is cut rather than pushing the dialog off the screen;
  // the counts beside it are a scroll away.
  CapColumnToScreen(list, 0, kWonIDListMargins, widths[0]);
  list->setMinimumWidth(std::min(ListWidthForColumns(list), AvailableWindowWidth(this) - kWonIDListMargins));
  layout->addWidget(list);
  layout->addWidget(WonIDDialogButtons(*this, false));
  ResizeWithinScreen(this, {std::max(680, sizeHint().width()), 480});
}

void CWonIDStatisticsDlg::Show(QWidget* parent, const CWonIDDatabase& db) {
  CWonIDStatisticsDlg dlg(parent, db);
  dlg.exec();
}
