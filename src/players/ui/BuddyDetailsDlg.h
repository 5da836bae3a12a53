#pragma once
#include <QDialog>

#include "players/BuddyTrackerMessages.h"

class CLinkLabel;
class Prompt;
class QLabel;
class UrlOpener;

// A tracker user's details, as the details reply brought them.
class CBuddyDetailsDlg : public QDialog {
  Q_OBJECT
 public:
  CBuddyDetailsDlg(QWidget* parent, const tracker::UserDetails& details, UrlOpener& urls, Prompt& prompt);

  QLabel* nick;
  QLabel* name;
  QLabel* clan;
  QLabel* age;
  QLabel* country;
  CLinkLabel* email;
};
