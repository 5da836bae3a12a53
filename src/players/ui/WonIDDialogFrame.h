#pragma once
// What the player database's dialogs share: the title over a column layout,
// and the row of OK (and Cancel) at the bottom.
#include <QDialogButtonBox>
#include <QString>
#include <functional>

class QDialog;
class QVBoxLayout;

// What a dialog leaves beside a list that fills its width.
inline constexpr int kWonIDListMargins = 24;

// Sets the title (the dialog never gets narrower than it needs) and returns
// the dialog's column layout.
QVBoxLayout* StartWonIDDialog(QDialog& dlg, const QString& title);
// OK runs `ok` when given, else accepts; Cancel, when there is one, rejects.
// The caller places the row.
QDialogButtonBox* WonIDDialogButtons(QDialog& dlg, bool withCancel, std::function<void()> ok = {});
