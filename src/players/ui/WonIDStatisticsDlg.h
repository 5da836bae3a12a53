#pragma once
#include <QDialog>

class CWonIDDatabase;
class QLabel;
class QTreeWidget;

// "WonID / IP database statistics": totals and one row per named group.
class CWonIDStatisticsDlg : public QDialog {
  Q_OBJECT
 public:
  CWonIDStatisticsDlg(QWidget* parent, const CWonIDDatabase& db);
  static void Show(QWidget* parent, const CWonIDDatabase& db);
  QLabel* totals[6];
  QTreeWidget* list;
};
