#include "players/ui/WonIDFindDlg.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/HistoryComboBox.h"
#include "core/SettingsHelpers.h"
#include "platform/Prompt.h"
#include "players/WonIDEditorText.h"
#include "players/ui/WonIDDialogFrame.h"

namespace {

constexpr int kHistory = 5;
constexpr const char* kHistoryKey = "WONID_DBLastsearches";

std::string HistoryKey(int i) { return std::string(kHistoryKey) + std::to_string(i); }

}  // namespace

CWonIDFindDlg::CWonIDFindDlg(QWidget* parent, Prompt& prompt, const std::string& text, int flags)
    : QDialog(parent), m_prompt(prompt) {
  auto* layout = StartWonIDDialog(*this, "Find");
  combo = new CHistoryComboBox(this);
  combo->prompt = &prompt;
  for (int i = 0; i < kHistory; ++i) {
    std::string item;
    ReadSettingString(item, HistoryKey(i), "");
    if (!item.empty()) combo->AddItem(item);
  }
  combo->SetEditText(text);
  layout->addWidget(combo);
  caseSensitive = new QCheckBox("&Case sensitive", this);
  substring = new QCheckBox("&Substring match", this);
  names = new QCheckBox("Search in &names", this);
  comments = new QCheckBox("Search in &comments", this);
  up = new QRadioButton("&Up", this);
  down = new QRadioButton("&Down", this);
  for (QWidget* w : std::initializer_list<QWidget*>{caseSensitive, substring, names, comments, up, down})
    layout->addWidget(w);
  caseSensitive->setChecked(flags & WonIDFind::kCaseSensitive);
  substring->setChecked(flags & WonIDFind::kSubstring);
  names->setChecked(flags & WonIDFind::kNames);
  comments->setChecked(flags & WonIDFind::kComments);
  if (!names->isChecked() && !comments->isChecked()) names->setChecked(true);
  ((flags & WonIDFind::kDown) ? down : up)->setChecked(true);
  // One of the two always stays checked.
  connect(names, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) comments->setChecked(true);
  });
  connect(comments, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) names->setChecked(true);
  });
  layout->addWidget(WonIDDialogButtons(*this, true, [this] { OnOk(); }));
}

int CWonIDFindDlg::Flags() const {
  return (caseSensitive->isChecked() ? WonIDFind::kCaseSensitive : 0) |
         (substring->isChecked() ? WonIDFind::kSubstring : 0) | (names->isChecked() ? WonIDFind::kNames : 0) |
         (comments->isChecked() ? WonIDFind::kComments : 0) | (down->isChecked() ? WonIDFind::kDown : 0);
}

void CWonIDFindDlg::OnOk() {
  const std::string text(TrimBlanks(combo->EditText()));
  if (text.empty()) {
    m_prompt.Message("Nothin to find!?", "Find in WonID / IP Database", PromptIcon::Error);
    return;
  }
  // Newest first, without duplicates.
  std::vector<std::string> history{text};
  for (int i = 0; i < combo->Count() && static_cast<int>(history.size()) < kHistory; ++i)
    if (combo->ItemText(i) != text) history.push_back(combo->ItemText(i));
  for (int i = 0; i < kHistory; ++i)
    WriteSettingString(HistoryKey(i), i < static_cast<int>(history.size()) ? history[i] : "");
  m_text = text;
  accept();
}

bool CWonIDFindDlg::Ask(QWidget* parent, Prompt& prompt, std::string& text, int& flags) {
  CWonIDFindDlg dlg(parent, prompt, text, flags);
  if (dlg.exec() != QDialog::Accepted) return false;
  text = dlg.Text();
  flags = dlg.Flags();
  WriteSettingInt("WonIDDB_FindFlags", flags);
  return true;
}
