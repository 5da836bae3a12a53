#pragma once
#include <QIcon>
#include <QStringList>
#include <vector>

class QAbstractItemView;
class QTreeView;

// The player-list image list: 30 images of 12 x 12; 0-1 general marks, the
// 25 group icons at 2-26, 27-29 further marks. Shared by every list that
// shows player groups (a group's icon i is image i + 2).
const std::vector<QIcon>& PlayerListIcons();

// Width of a list column that shows these texts (behind a group icon when
// `icon`), as the list's style lays such a cell out; never below `least`.
int CellColumnWidth(const QAbstractItemView* list, const QStringList& texts, int least, bool icon = true);
// The width a list needs to show all its columns side by side.
int ListWidthForColumns(const QTreeView* list);
// Holds a column no wider than the screen leaves it: the list's other
// columns and `margins` (the window's own beside the list) stay within the
// available width. Never below `least`.
void CapColumnToScreen(QTreeView* list, int column, int margins, int least);
// Widens every column of a list (never narrows it) to its heading and to the
// rows it holds now, and the list to show them all.
void WidenColumnsToContents(QTreeView* list);
