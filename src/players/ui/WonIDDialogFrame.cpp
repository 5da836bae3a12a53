#include "players/ui/WonIDDialogFrame.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "platform/ui/WindowFit.h"

QVBoxLayout* StartWonIDDialog(QDialog& dlg, const QString& title) {
  dlg.setWindowTitle(title);
  KeepTitleWhole(&dlg);
  return new QVBoxLayout(&dlg);
}

QDialogButtonBox* WonIDDialogButtons(QDialog& dlg, bool withCancel, std::function<void()> ok) {
  auto* buttons = new QDialogButtonBox(withCancel ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                                  : QDialogButtonBox::StandardButtons(QDialogButtonBox::Ok),
                                       &dlg);
  if (ok)
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, std::move(ok));
  else
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  if (withCancel) QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  return buttons;
}
