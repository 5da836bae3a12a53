#pragma once
#include <QTextBrowser>
#include <string>

#include "base/WebAddress.h"

class Prompt;
class UrlOpener;

// The program's embedded web view (the banner): steered by its text like a
// window whose text is the address. It shows local HTML files only; a web
// address is not fetched but shown as a link, and nothing a page refers to
// is loaded from the network. Every clicked link leaves through OpenUrl as
// an outside address (http, https and mailto only); a failed open beeps and
// shows the failure report. Links to anchors of the shown page scroll to
// them. Scroll bars stay off and the view has no frame.
class CWebView : public QTextBrowser {
  Q_OBJECT
 public:
  CWebView(const std::string& address, UrlOpener& opener, Prompt& prompt, QWidget* parent = nullptr);

  // "" stops loading (nothing is ever in flight, so the page stays), exactly
  // "r" reloads, any other text navigates there.
  void SetText(const std::string& text);
  std::string GetText() const { return m_address; }
  void Navigate(const std::string& address);
  void Refresh();

  // What is shown now.
  WebAddressKind ShownKind() const { return m_shown.kind; }

 protected:
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  void OnAnchorClicked(const QUrl& link);
  void Show(const WebAddress& target);

  UrlOpener& m_opener;
  Prompt& m_prompt;
  std::string m_address;
  WebAddress m_shown;
};
