#pragma once
#include <QDialog>

class CWonIDDatabase;
class QButtonGroup;
class QLineEdit;
class QTreeWidget;

// "Edit WonID / IP Database groups": names, icons and colours change the
// database at once (there is no cancel).
class CWonIDGroupsDlg : public QDialog {
  Q_OBJECT
 public:
  CWonIDGroupsDlg(QWidget* parent, CWonIDDatabase& db);
  static void Edit(QWidget* parent, CWonIDDatabase& db);
  void SelectGroup(int group);
  void OnColourRadio(bool comment, int index);

  QTreeWidget* groups;
  QTreeWidget* icons;
  QLineEdit* name;
  QButtonGroup* nameColours;
  QButtonGroup* commentColours;

 private:
  void FillGroups();
  CWonIDDatabase& m_db;
  int m_group = 0;
  bool m_filling = false;
  int m_listWidth = 0;  // the groups list's least width, set when the dialog opens
};
