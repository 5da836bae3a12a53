#pragma once
#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;

// Asks for one value: the prompt left of the edit, a second line under them.
// The caller reads Value() after OK; Cancel ("Abbrechen") leaves the initial
// value. An empty caption shows kValuePromptCaption.
class CValuePromptDlg : public QDialog {
  Q_OBJECT
 public:
  CValuePromptDlg(QWidget* parent, const std::string& value, const std::string& prompt,
                  const std::string& secondLine, const std::string& caption);

  const std::string& Value() const { return m_value; }
  QLineEdit* ValueEdit() const { return m_edit; }
  QLabel* PromptLabel() const { return m_prompt; }
  QLabel* SecondLineLabel() const { return m_secondLine; }

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::string m_value;
  QLineEdit* m_edit = nullptr;
  QLabel* m_prompt = nullptr;
  QLabel* m_secondLine = nullptr;
};
