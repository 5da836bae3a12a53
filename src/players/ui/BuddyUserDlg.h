#pragma once
#include <QDialog>
#include <cstdint>
#include <string>

#include "players/BuddyTrackerMessages.h"

class CBuddyTrackerClient;
class Prompt;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// A tracker user's data: mode 0 registers a new user, mode 1 edits the own
// details (the details reply fills it in).
class CBuddyUserDlg : public QDialog {
  Q_OBJECT
 public:
  enum Mode { kRegister = 0, kEditMine = 1 };
  CBuddyUserDlg(QWidget* parent, Prompt& prompt, CBuddyTrackerClient* client, int mode);
  // Mode 1: the received details; the own password fills both password fields.
  void SetDetails(const tracker::UserDetails& details, const std::string& password);
  // The fields as they would be sent.
  tracker::UserFields Fields() const;

  QLineEdit *firstName, *email, *lastName, *nickname, *password, *repeat, *clanTag, *clanName, *birthYear;
  QComboBox* birthMonth;  // 0 "Month", 1-12
  QComboBox* country;     // empty entry, then the country names
  QCheckBox* acceptBox;   // 1300
  QRadioButton *addEverybody, *addAuthorized, *historyEverybody, *historyAuthorized, *historyNobody;
  QPushButton* okButton;

 public slots:
  void accept() override;

 private:
  void OptionalChanged();
  void AddChoiceChanged();
  uint32_t Options() const;
  void SetOptions(uint32_t options);
  void SetCountry(const std::string& code);

  Prompt& m_prompt;
  CBuddyTrackerClient* m_client;
  int m_mode;
};
