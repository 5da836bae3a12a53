#pragma once
#include <QDialog>
#include <string>

class CWebView;
class Prompt;
class UrlOpener;

// The About window: About.html of the installation in the web view, an OK
// button below. A missing page shows a short "page not found" text; the
// window opens all the same.
class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  CAboutDlg(QWidget* parent, const std::string& versionText, UrlOpener& urls, Prompt& prompt);

  CWebView* Browser() const { return m_browser; }
  // The page it tried to show.
  const std::string& PagePath() const { return m_path; }

 private:
  void OnInitDialog();

  std::string m_versionText;
  std::string m_path;
  CWebView* m_browser = nullptr;
};
