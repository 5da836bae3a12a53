#include "mainwin/ui/AboutDlg.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/WebView.h"
#include "core/SettingsHelpers.h"
#include "mainwin/MainWebLinks.h"
#include "platform/DataFolder.h"
#include "platform/ui/TextCodec.h"

CAboutDlg::CAboutDlg(QWidget* parent, const std::string& versionText, UrlOpener& urls, Prompt& prompt)
    : QDialog(parent), m_versionText(versionText) {
  setObjectName("aboutDlg154");
  m_browser = new CWebView("", urls, prompt, this);
  m_browser->setObjectName("browser1178");
  m_browser->setMinimumSize(420, 260);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_browser, 1);
  layout->addWidget(buttons);
  OnInitDialog();
}

void CAboutDlg::OnInitDialog() {
  setWindowTitle(ToQString(AboutTitle(m_versionText)));
  const std::string install = settings::ReadString(SettingsFile(kSetupFile), kSettingsSection, "InstallPath", "");
  m_path = AboutPagePath(install, ResourceFolder());
  const QString path = QFile::decodeName(QByteArray::fromStdString(m_path));
  if (QFileInfo(path).isFile()) {
    m_browser->Navigate(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString());
  } else {
    // What a browser shows for a missing file, in short.
    m_browser->setPlainText("The page cannot be displayed: page not found.\n\n" + path);
  }
}
