#include "platform/ui/ValuePromptDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Prompt.h"
#include "platform/ui/TextCodec.h"

CValuePromptDlg::CValuePromptDlg(QWidget* parent, const std::string& value, const std::string& prompt,
                                 const std::string& secondLine, const std::string& caption)
    : QDialog(parent), m_value(value) {
  setWindowTitle(ToQString(caption.empty() ? std::string(kValuePromptCaption) : caption));
  m_prompt = new QLabel(ToQString(prompt), this);
  m_prompt->setObjectName("prompt");
  m_edit = new QLineEdit(ToQString(value), this);
  m_edit->setObjectName("value");
  m_edit->setMinimumWidth(180);
  m_secondLine = new QLabel(ToQString(secondLine), this);
  m_secondLine->setObjectName("secondLine");
  m_secondLine->setWordWrap(true);

  auto* grid = new QGridLayout;
  grid->addWidget(m_prompt, 0, 0);
  grid->addWidget(m_edit, 0, 1);
  grid->addWidget(m_secondLine, 1, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
}

void CValuePromptDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  m_edit->setFocus();
  raise();
  activateWindow();
}

void CValuePromptDlg::accept() {
  m_value = FromQString(m_edit->text());
  QDialog::accept();
}
